#pragma once
// What a tag means to the page maker: a "p" tag (any case) stands for the item its "name"
// field names; every other tag vanishes from the page.

#include <QString>
#include <QStringList>

class TItemTag {
public:
    static bool IsItemTag(const QString& tagName);
    // The value of the first field whose key, the text before its first "=", is "name" in any
    // case; null when there is none.
    static QString ItemName(const QStringList& params);
    // Whether a field is the one ItemName reads its value from (for the first such field).
    static bool IsNameField(const QString& field);
};
