#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

#include "TJsonString.h"

namespace {

// What QJsonDocument writes between the quotes of the string.
QByteArray QtEscaped(const QString& text) {
    const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return doc.sliced(2, doc.size() - 4);  // without [" and "]
}

// Every character, the ASCII controls, quote and backslash among them, comes out as the
// document writer escapes it.
TEST(TJsonString, EscapesEveryCharacterAsTheDocumentWriter) {
    for (char32_t first = 0; first <= 0x10FFFF; first += 0x4000) {
        QString text;
        for (char32_t c = first; c < first + 0x4000; ++c) {
            if (c < 0xD800 || c >= 0xE000)
                text += QString::fromUcs4(&c, 1);
        }
        ASSERT_EQ(TJsonString::Escaped(text.toUtf8()), QtEscaped(text)) << uint32_t(first);
    }
}

TEST(TJsonString, LineBreaksQuotesAndEmptyText) {
    const struct {
        const char* Text;
        const char* Escaped;
    } cases[] = {
        {"", ""},
        {"<a href=\"x\">\r\n", "<a href=\\\"x\\\">\\r\\n"},
        {"\\\t\x01\x7f", "\\\\\\t\\u0001\x7f"},
        {"日本\n", "日本\\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TJsonString::Escaped(c.Text), QByteArray(c.Escaped)) << c.Text;
        EXPECT_EQ(TJsonString::Escaped(c.Text), QtEscaped(QString::fromUtf8(c.Text))) << c.Text;
    }
}

// A long text comes in full blocks, escapes cut across their ends, and a last one for the rest.
TEST(TJsonString, LongTextComesInBlocks) {
    for (const qsizetype size : {TJsonString::BlockSize, TJsonString::BlockSize / 6 * 7 + 1}) {
        QByteArray text;
        for (qsizetype i = 0; i < size; ++i)
            text += i % 3 == 0 ? '\x01' : 'a';
        QByteArray joined;
        std::vector<qsizetype> sizes;
        TJsonString::Escape(text, [&](QByteArrayView block) {
            sizes.push_back(block.size());
            joined += block;
        });
        EXPECT_EQ(joined, QtEscaped(QString::fromLatin1(text)));
        for (size_t i = 0; i + 1 < sizes.size(); ++i)
            EXPECT_EQ(sizes[i], TJsonString::BlockSize);
        EXPECT_GT(sizes.back(), 0);
    }
}

}  // namespace
