#include "UI/Window/CWindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace nrv {
namespace {

double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

bool is(const CTextString& text, const char* name)
{
    return text == name;
}

} // namespace

bool CWindowPlacement::isValidAlignment(const CTextString& a)
{
    for (const char* name :
         {"bottom", "bottom-center", "bottom-local-center", "center", "center-overlay", "left", "right", "cursor"})
        if (is(a, name))
            return true;
    return false;
}

bool CWindowPlacement::alignmentShift(const CTextString& alignment, double w, double h, const COpenerGeometry& o,
                                      double& sx, double& sy)
{
    double a = 0, b = 0, c = 0, d = 0;
    if (is(alignment, "bottom-center")) {
        a = -w / 2;
        b = o.windowWidth / 2 - o.x;
    } else if (is(alignment, "center")) {
        a = -w / 2;
        b = o.windowWidth / 2 - o.x;
        c = -h / 2;
        d = o.windowHeight / 2 - o.y - o.height;
    } else if (is(alignment, "bottom-local-center")) {
        a = -w / 2;
        b = o.width / 2;
    } else if (is(alignment, "center-overlay")) {
        a = -w / 2;
        b = o.width / 2;
        c = -h / 2;
        d = o.height / 2;
    } else if (is(alignment, "left")) {
        a = -w;
        b = -o.x;
        d = -o.y - o.height;
    } else if (is(alignment, "right")) {
        b = o.windowWidth - o.x;
        d = -o.y - o.height;
    } else {
        return false;
    }
    // A zero scale would make every shift infinite: it counts as 1.
    const double fo = o.openerScale != 0 ? o.openerScale : 1.0;
    sx = a + b / fo * o.ownScale;
    sy = c + d / fo * o.ownScale;
    return true;
}

bool CWindowPlacement::flipAbove(const platform::gui::Rect& k, double y, double h, double openerTop,
                                 bool openerInLowerHalf, double& newY)
{
    if (!(y + h > k.top + k.height() - 50 || openerInLowerHalf))
        return false;
    const double above = openerTop - h;
    if (above < k.top + 50)
        return false; // too little room above: it stays below
    newY = above;
    return true;
}

bool CWindowPlacement::constrain(const platform::gui::Rect& k, double x, double y, double w, double h, double& nx,
                                 double& ny)
{
    nx = x;
    ny = y;
    if (w > 0.8 * k.width() || h > 0.8 * k.height())
        return false;
    nx = std::max(double(k.left), std::min(double(k.left) + k.width() - w, x));
    ny = std::max(double(k.top), std::min(double(k.top) + k.height() - h, y));
    return true;
}

CTextString CWindowPlacement::formatPosition(double x, double y)
{
    const auto text = [](double v) {
        const double r = roundHalfAway(v);
        // Positions are screen pixels; anything beyond the int range is no
        // position, and the text stays parseable.
        return std::to_string(std::int64_t(std::clamp(r, -2147483648.0, 2147483647.0)));
    };
    return CTextString((text(x) + " " + text(y)).c_str());
}

bool CWindowPlacement::parsePosition(const CTextString& text, double& x, double& y)
{
    const std::string s = text.toUtf8();
    std::vector<std::string> pieces;
    std::string piece;
    for (char ch : s + " ") {
        if (ch == ' ') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    if (pieces.size() != 2)
        return false;
    const auto number = [](const std::string& p) {
        char* end = nullptr;
        const long long v = std::strtoll(p.c_str(), &end, 10);
        if (end == p.c_str() || *end != '\0' || v < -2147483648LL || v > 2147483647LL)
            return 0.0;
        return double(v);
    };
    x = number(pieces[0]);
    y = number(pieces[1]);
    return true;
}

} // namespace nrv
