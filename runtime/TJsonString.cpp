#include "TJsonString.h"

#include <array>
#include <cstring>

namespace {

// The escape of every byte that needs one (an empty one for the others): the quote, the
// backslash, and the control characters, as the short form JSON has or as \u00XX in lower case.
struct TEscape {
    char Size = 0;
    char Text[6] = {};
};

constexpr std::array<TEscape, 256> MakeEscapes() {
    std::array<TEscape, 256> escapes{};
    constexpr char Hex[] = "0123456789abcdef";
    for (int c = 0; c < 32; ++c)
        escapes[c] = {6, {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 15]}};
    escapes['\b'] = {2, {'\\', 'b'}};
    escapes['\f'] = {2, {'\\', 'f'}};
    escapes['\n'] = {2, {'\\', 'n'}};
    escapes['\r'] = {2, {'\\', 'r'}};
    escapes['\t'] = {2, {'\\', 't'}};
    escapes['"'] = {2, {'\\', '"'}};
    escapes['\\'] = {2, {'\\', '\\'}};
    return escapes;
}
constexpr auto Escapes = MakeEscapes();

}  // namespace

void TJsonString::Escape(QByteArrayView utf8, const TOnBlock& onBlock) {
    // Room for one escape beyond the block, so a byte is checked once and written at once.
    char block[BlockSize + sizeof(TEscape::Text)];
    char* out = block;
    for (const char c : utf8) {
        const TEscape& escape = Escapes[static_cast<unsigned char>(c)];
        if (escape.Size == 0) {
            *out++ = c;
        } else {
            std::memcpy(out, escape.Text, sizeof escape.Text);
            out += escape.Size;
        }
        if (out - block >= BlockSize) {
            onBlock(QByteArrayView(block, BlockSize));
            const qsizetype over = out - block - BlockSize;
            std::memmove(block, block + BlockSize, over);
            out = block + over;
        }
    }
    if (out != block)
        onBlock(QByteArrayView(block, out - block));
}

QByteArray TJsonString::Escaped(QByteArrayView utf8) {
    QByteArray escaped;
    Escape(utf8, [&escaped](QByteArrayView block) { escaped.append(block); });
    return escaped;
}
