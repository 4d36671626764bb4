#include "TInputData.h"

#include "TInputComboBox.h"
#include "TInputEdit.h"
#include "TInputMemo.h"
#include "TStringUtility.h"

#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <vector>

QString ConvertLineBreaksToBr(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    out.replace(u'\r', QStringLiteral("<br />"));
    out.replace(u'\n', QStringLiteral("<br />"));
    return out;
}

TOutputData TInputDataEdit::CreateOutputData() const {
    const auto* item = ItemAs<TInputEdit>();
    if (!item)
        return {};
    if (Text.isEmpty())
        return {item->BlankValue, {}, {}};
    return {item->AllowHtmlTag ? Text : TStringUtility::EscapeHtml(Text), {}, {}};
}

TOutputData TInputDataMemo::CreateOutputData() const {
    const auto* item = ItemAs<TInputMemo>();
    if (!item)
        return {Text, {}, {}};
    if (Text.isEmpty())
        return {item->BlankValue, {}, {}};
    // Escaping comes first, so the inserted "<br />" stays markup.
    QString out = item->AllowHtmlTag ? Text : TStringUtility::EscapeHtml(Text);
    if (item->ConvertBr)
        out = ConvertLineBreaksToBr(out);
    return {out, {}, {}};
}

TOutputData TInputDataComboBox::CreateOutputData() const {
    const auto* item = ItemAs<TInputComboBox>();
    // An index outside the choices (a check normally prevents it) outputs nothing.
    if (!item || ItemIndex < 0 || ItemIndex >= item->GetItems().GetCount())
        return {};
    return {item->GetItem(ItemIndex)->Value, {}, {}};
}

// Pictures are decoded, shrunk and encoded on every core at once; the other values are
// converted here meanwhile. The results go in in key order, and a failure is the one the first
// failing value in key order gives, as when the values are converted one after another.
TOutputDataMap TInputDataMap::CreateOutputDataMap() const {
    struct TResult {
        const QString* Name;
        const TInputData* Data;
        TOutputData Output;
        std::exception_ptr Failure;
        void Convert() {
            try {
                Output = Data->CreateOutputData();
            } catch (...) {
                Failure = std::current_exception();
            }
        }
    };
    std::vector<TResult> results;
    results.reserve(FMap.size());
    for (const auto& [name, data] : FMap)
        results.push_back({&name, data.get(), {}, {}});
    const auto isPicture = [](const TResult& r) {
        return dynamic_cast<const TInputDataImage*>(r.Data) != nullptr;
    };
    const bool parallel = std::count_if(results.begin(), results.end(), isPicture) > 1;
    const auto onPool = [&](const TResult& r) { return parallel && isPicture(r); };
    QThreadPool pool;
    for (TResult& result : results) {
        if (onPool(result))
            pool.start([&result] { result.Convert(); });
    }
    for (TResult& result : results) {
        if (!onPool(result))
            result.Convert();
    }
    pool.waitForDone();
    TOutputDataMap out;
    for (TResult& result : results) {
        if (result.Failure)
            std::rethrow_exception(result.Failure);
        out.Insert(*result.Name, std::move(result.Output));
    }
    return out;
}
