/*
 * Turns names, byte counts, times and slider values into display text, and builds a web search
 * address that it hands to the user's browser. The number formatters write a point first and let
 * WithSeparator swap it for the wanted separator at the end.
 */
#include "HelperQuarrin.h"

#include <QDesktopServices>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lanternmix {

std::string SafeFileName(const std::string& Name) {
    std::string Result = Name;
    for (char& C : Result)
        if (std::string_view("*<>\"\\/:|?").find(C) != std::string_view::npos) C = '_';
    return Result;
}

std::string ExtractFileNameWithoutExt(const std::string& Path) {
    // The folder is cut first, so a dot in a folder name does not count: "a.b/song.tar.gz" gives
    // "song.tar", and "a.b/song" gives "song".
    const auto Slash = Path.find_last_of("/\\:");
    std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    const auto Dot = Name.rfind('.');
    return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

int LastCharPos(char C, const std::string& Text) {
    // For '.' in "a.b.c" the index 3 becomes 4; counting from one leaves 0 free to mean absent.
    const auto At = Text.rfind(C);
    return At == std::string::npos ? 0 : static_cast<int>(At) + 1;
}

namespace {

std::string WithSeparator(std::string Text, char DecimalSeparator) {
    for (char& C : Text)
        if (C == '.') C = DecimalSeparator;
    return Text;
}

}  // namespace

std::string FormatByteSize(std::int64_t Bytes, char DecimalSeparator) {
    // Negative counts also leave here, as plain bytes.
    if (Bytes < 1024) return std::to_string(Bytes) + " Byte";
    static const char* const kSuffix[] = {" KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    const double X = static_cast<double>(Bytes);
    // Row picks the suffix: 1536 is below 2^20, stays at 0 and gives 1536 / 1024 = 1.50 KB, while
    // 1048576 moves to 1 and gives 1.00 MB. The limit of 7 keeps Row inside the table.
    int Row = 0;
    while (Row < 7 && X >= std::ldexp(1.0, 20 + 10 * Row)) ++Row;
    const double Q = X / std::ldexp(1.0, 10 + 10 * Row);
    // Four significant digits first, then two decimals: 1048575 bytes is 1024.00 KB.
    char Buffer[64];
    // 123456 bytes are 120.5625 KB, which becomes "120.6" here and is shown as "120.60 KB".
    std::snprintf(Buffer, sizeof Buffer, "%.4g", Q);
    const double Rounded = std::strtod(Buffer, nullptr);
    if (Rounded >= 10000.0)
        std::snprintf(Buffer, sizeof Buffer, "%.3E", Rounded);
    else
        std::snprintf(Buffer, sizeof Buffer, "%.2f", Rounded);
    return WithSeparator(Buffer, DecimalSeparator) + kSuffix[Row];
}

std::string FormatMilliseconds(std::int64_t Milliseconds) {
    if (Milliseconds == 4294967295LL) Milliseconds = 0;
    // Part seconds are dropped: 3725999 ms is 3725 s, so 1 hour, 2 minutes and 5 seconds,
    // "1:02:05".
    const std::int64_t S = Milliseconds / 1000;
    const std::int64_t H = S / 3600;
    const std::int64_t M = (S - H * 3600) / 60;
    const std::int64_t Sec = S - (H * 3600 + M * 60);
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%lld:%02lld:%02lld", static_cast<long long>(H),
                  static_cast<long long>(M), static_cast<long long>(Sec));
    return Buffer;
}

std::string VolumeSliderText(int Value, char DecimalSeparator) {
    // Handled first because the logarithm of zero is minus infinity. Of the other values, 500
    // gives -6.02 and "-6.0", and 1500 gives 3.52 and "+3.5".
    if (Value == 0) return "-inf";
    const float D = static_cast<float>(20.0 * std::log10(Value / 1000.0));
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%.1f", static_cast<double>(D));
    std::string Text = Buffer;
    // A value that rounds to zero ("-0.0") is shown as the unity text's sign rule says.
    if (D > 0.0f) Text = "+" + Text;
    if (D == 0.0f) Text = "0.0";
    return WithSeparator(Text, DecimalSeparator);
}

std::string WebSearchAddress(const std::string& Text) {
    std::string Query;
    // A bare "&" would end the query value early. "R&B live" becomes "R%26B+live".
    for (char C : Text) Query += C == '&' ? std::string("%26") : std::string(1, C);
    for (char& C : Query)
        if (C == ' ') C = '+';
    return "http://www.google.com/search?as_q=" + Query;
}

void WebSearch(const std::string& Text) {
    // The address is already encoded, and fromEncoded keeps "%26" as it is instead of escaping its
    // percent sign again.
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(WebSearchAddress(Text))));
}

}  // namespace lanternmix
