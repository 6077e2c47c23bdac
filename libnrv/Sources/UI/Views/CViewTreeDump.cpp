// The view tree dump: a debugging aid that writes an object subtree with its
// attributes and the views' computed geometry to the debug log.
#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"

#include <cstdio>
#include <string>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CView";

/// One line of at most 1023 characters (longer ones are cut).
void writeLine(const std::string& text)
{
    char line[1024];
    std::snprintf(line, sizeof line, "%s", text.c_str());
    logText(line, true);
}
} // namespace

CError* CView::dumpTree(CObject* object, std::int32_t depth, const CTextStringArray* extraLines)
{
    CObject* o = object ? object : this;
    std::string indent;
    for (std::int32_t i = 0; i <= depth; ++i)
        indent += "    ";
    const std::string tag = o->getTag().toUtf8();
    if (depth == 0) {
        writeLine("<" + tag + "> // " + o->getFullName().toUtf8());
        if (extraLines)
            for (std::uint32_t i = 0; i < extraLines->count(); ++i)
                writeLine(indent + (*extraLines)[i].toUtf8());
    }
    if (auto* view = dynamic_cast<CView*>(o); view && view->area())
        view->area()->dumpGeometry(CTextString(indent.c_str()));
    const CAttrMap& attrs = o->attributes();
    for (auto* e = attrs.first(); e; e = attrs.next(e))
        writeLine(indent + e->key.toUtf8() + "=\"" + e->value.getText().toUtf8() + "\"");
    for (std::uint32_t i = 0; i < o->childCount(); ++i) {
        CObject* child = o->getChild(i);
        const std::string childTag = child->getTag().toUtf8();
        writeLine(indent + "<" + childTag + ">    ");
        if (CError* error = dumpTree(child, depth + 1, nullptr))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        writeLine(indent + "</" + childTag + ">    ");
    }
    if (depth == 0)
        writeLine("</" + tag + ">");
    return nullptr;
}

} // namespace nrv
