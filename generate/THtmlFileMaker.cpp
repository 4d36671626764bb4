#include "THtmlFileMaker.h"

#include "TItemTag.h"
#include "TTagExpander.h"

QString THtmlFileMaker::Make(const QString& templateText) const {
    return QString::fromUtf8(MakeUtf8(templateText.toUtf8()));
}

QByteArray THtmlFileMaker::MakeUtf8(const QByteArray& templateUtf8) const {
    QByteArray page = TTagExpander::ExpandUtf8(
        templateUtf8, [this](const QString& tagName, const QStringList& params,
                             QString& replacement) { OnTag(tagName, params, replacement); });
    // A page never starts with a byte-order mark, whether the template or a value put it there.
    if (page.startsWith("\xEF\xBB\xBF"))
        page.remove(0, 3);
    return page;
}

QString THtmlFileMaker::MakeHtml(const TOutputDataMap& outputs, const QString& templateText) {
    return THtmlFileMaker(outputs).Make(templateText);
}

void THtmlFileMaker::OnTag(const QString& tagName, const QStringList& params,
                           QString& replacement) const {
    if (!TItemTag::IsItemTag(tagName)) {
        return;
    }
    if (const TOutputData* output = FOutputs.Find(TItemTag::ItemName(params))) {
        replacement = output->Text;
    }
}
