#include "TEnteredValues.h"

#include <QFile>
#include <QJsonDocument>

#include "TCliError.h"
#include "TGivenValue.h"
#include "TInputData.h"
#include "TProject.h"

namespace {

// The JSON value in the shape the shared value rules take; a picture must be an object.
TGivenValue GivenOf(const TInputBase& item, const QJsonValue& v) {
    TGivenValue given;
    if (item.GetInputType() == TInputBase::KindImage && !v.isUndefined()) {
        const QJsonObject o = v.toObject();
        const QJsonValue path = o.value(QStringLiteral("path"));
        const QJsonValue file = o.value(QStringLiteral("file"));
        if (!v.isObject() || !path.isString() || !(file.isString() || file.isUndefined())) {
            throw TCliError(
                QStringLiteral(
                    "%1 (%2) の値: {\"path\": \"...\", \"file\": \"...\"} の形で指定してください。")
                    .arg(item.GetName(), item.GetCaption()),
                TCliError::Failure);
        }
        given.Text = path.toString();
        if (file.isString())
            given.File = file.toString();
    } else if (v.isString()) {
        given.Text = v.toString();
    } else if (v.isDouble()) {
        given.Number = v.toDouble();
    } else if (!v.isUndefined()) {
        given.OtherShape = true;
    }
    return given;
}

}  // namespace

QJsonObject TEnteredValues::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TCliError(
            QStringLiteral("値のファイル %1 を開けません。%2").arg(path, file.errorString()),
            TCliError::Failure);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw TCliError(QStringLiteral("値のファイル %1 の JSON が正しくありません(位置 %2): %3")
                            .arg(path)
                            .arg(error.offset)
                            .arg(error.errorString()),
                        TCliError::Failure);
    }
    if (!doc.isObject()) {
        throw TCliError(
            QStringLiteral("値のファイル %1 はタグ名をキーとするオブジェクトにしてください。")
                .arg(path),
            TCliError::Failure);
    }
    return doc.object();
}

std::vector<std::unique_ptr<TInputData>> TEnteredValues::Make(const TProject& project,
                                                              const QJsonObject& values,
                                                              const QString& baseDir) {
    std::vector<std::unique_ptr<TInputData>> entered;
    for (int i = 0; i < project.InputItems.GetCount(); ++i) {
        const TInputBase& item = *project.GetInputItem(i);
        try {
            entered.push_back(MakeEnteredValue(item, GivenOf(item, values.value(item.GetName())),
                                               baseDir, TGivenValue::TForms::ValuesFile));
        } catch (const TCliError&) {
            throw;
        } catch (const TError& e) {
            throw TCliError(e.Message(), TCliError::Failure);
        }
    }
    return entered;
}
