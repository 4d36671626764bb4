#pragma once
// The page generation run: from a template and the entered values, the finished page as
// UTF-8, the code page it is written in and the picture files it refers to. No window involved.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

struct THtmlTemplate;
class TInputDataMap;

struct TGeneratedPage {
    QByteArray Utf8;
    uint16_t CodePage = 65001;
    QStringList Pictures;  // full paths in `folder`, in ascending tag-name order

    // The page as text, for a window to show.
    QString Text() const { return QString::fromUtf8(Utf8); }
    // The page in its code page, as it is written out, without a byte-order mark.
    QByteArray Bytes() const;
};

// Converts every value, expands the template, then writes the pictures into `folder` (which
// ends with the separator). Throws TError with its message when a step fails.
TGeneratedPage GeneratePage(const THtmlTemplate& htmlTemplate, const TInputDataMap& values,
                            const QString& folder);
