#pragma once
// JSON string contents written straight from UTF-8 bytes, escaped the way QJsonDocument
// escapes them, so that a long text goes out without a UTF-16 copy.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

class TJsonString {
public:
    using TOnBlock = std::function<void(QByteArrayView block)>;

    // Hands `utf8` (valid UTF-8) escaped, without the quotes around it, to onBlock in blocks
    // of at most BlockSize bytes, so that a long text is written without a copy of its own.
    static void Escape(QByteArrayView utf8, const TOnBlock& onBlock);
    static QByteArray Escaped(QByteArrayView utf8);

    static constexpr qsizetype BlockSize = 1 << 16;
};
