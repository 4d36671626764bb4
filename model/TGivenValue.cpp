#include "TGivenValue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "TError.h"
#include "TInputComboBox.h"
#include "TInputData.h"

namespace {

using TForms = TGivenValue::TForms;

[[noreturn]] void Fail(const TInputBase& item, const QString& what) {
    throw TError(QStringLiteral("%1 (%2) の値: %3").arg(item.GetName(), item.GetCaption(), what));
}

QString TextOf(const TInputBase& item, const TGivenValue& v) {
    if (v.IsMissing())
        return QString();
    if (!v.Text)
        Fail(item, QStringLiteral("文字列を指定してください。"));
    return *v.Text;
}

// "YYYY-MM-DDThh:mm:ss[.zzz]"; from tables also "YYYY-MM-DD", "YYYY/MM/DD" and
// "YYYY/MM/DD hh:mm[:ss]", month, day and hour with one digit or two, as spreadsheets write.
QDateTime ParseDateTime(const QString& text, TForms forms) {
    static const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,3})?$)"));
    if (iso.match(text).hasMatch())
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    if (forms != TForms::Table)
        return {};
    static const QRegularExpression spreadsheet(QStringLiteral(
        R"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = spreadsheet.match(text);
    if (!m.hasMatch() || (m.captured(2) == u"-" && m.hasCaptured(5)))
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    const QTime time(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    // QDateTime would take a date with an impossible time as that date at midnight.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

QDateTime DateTimeOf(const TInputBase& item, const TGivenValue& v, TForms forms) {
    if (v.IsMissing())
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    const QDateTime value = v.Text ? ParseDateTime(*v.Text, forms) : QDateTime();
    if (!value.isValid()) {
        Fail(item,
             forms == TForms::Table
                 ? QStringLiteral("\"YYYY-MM-DDThh:mm:ss\"、\"YYYY-MM-DD\"、\"YYYY/MM/DD\" か "
                                  "\"YYYY/MM/DD hh:mm\" の形の日時を指定してください。")
                 : QStringLiteral("\"YYYY-MM-DDThh:mm:ss[.zzz]\" の形の日時を指定してください。"));
    }
    return value;
}

int32_t ChoiceOf(const TInputComboBox& item, const TGivenValue& v, TForms forms) {
    const int count = item.GetItems().GetCount();
    if (v.IsMissing())
        return count > 0 ? 0 : -1;
    std::optional<double> number = v.Number;
    if (v.Text) {
        for (int n = 0; n < count; ++n) {
            if (item.GetItem(n)->Caption == *v.Text)
                return n;
        }
        bool digits = false;
        const int asNumber = v.Text->toInt(&digits);
        if (forms != TForms::Table || !digits)
            Fail(item, QStringLiteral("選択肢「%1」がありません。").arg(*v.Text));
        number = asNumber;
    }
    const double index = number.value_or(-2);
    if (index != static_cast<int32_t>(index) || index < -1 || index >= count) {
        Fail(item,
             QStringLiteral("選択肢の番号(0 から %1)か表示名を指定してください。").arg(count - 1));
    }
    return static_cast<int32_t>(index);
}

std::unique_ptr<TInputData> ImageOf(const TInputBase& item, const TGivenValue& v,
                                    const QString& baseDir) {
    if (v.IsMissing())
        return std::make_unique<TInputDataImage>(&item, QString(), QString());
    if (!v.Text)
        Fail(item, QStringLiteral("画像ファイルの場所を指定してください。"));
    const QString& given = *v.Text;
    const QString path = given.isEmpty() ? given : QDir(baseDir).absoluteFilePath(given);
    const QString file = v.File.value_or(QFileInfo(given).fileName());
    return std::make_unique<TInputDataImage>(&item, path, file);
}

}  // namespace

std::unique_ptr<TInputData> MakeEnteredValue(const TInputBase& item, const TGivenValue& given,
                                             const QString& baseDir, TForms forms) {
    switch (item.GetInputType()) {
        case TInputBase::KindEdit:
            return std::make_unique<TInputDataEdit>(&item, TextOf(item, given));
        case TInputBase::KindMemo:
            return std::make_unique<TInputDataMemo>(&item, TextOf(item, given));
        case TInputBase::KindDateTime: {
            const QDateTime value = DateTimeOf(item, given, forms);
            return std::make_unique<TInputDataDateTime>(&item, value, value);
        }
        case TInputBase::KindComboBox:
            return std::make_unique<TInputDataComboBox>(
                &item, ChoiceOf(static_cast<const TInputComboBox&>(item), given, forms));
        default:
            return ImageOf(item, given, baseDir);
    }
}
