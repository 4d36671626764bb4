#pragma once
// What a values file or a table gives for one item, and its conversion into the value the
// item's input frame would hold: the one set of value rules of the headless command, the
// batch pages and the window's batch dialog.

#include <QString>
#include <memory>
#include <optional>

class TInputBase;
class TInputData;

struct TGivenValue {
    std::optional<QString> Text;   // a text, a date, a choice's caption, a picture's path
    std::optional<double> Number;  // a choice's number
    std::optional<QString> File;   // a picture's output file name
    bool OtherShape = false;       // something else (a values file's true, null, ...)

    // Which spellings are taken: a values file has one date form and numbers of its own;
    // a table's cells are all text, so dates come as spreadsheets write them and a choice's
    // number as digits.
    enum class TForms { ValuesFile, Table };

    bool IsMissing() const { return !Text && !Number && !OtherShape; }
};

// The value for `item`; a missing value gets what the frame starts with (empty, today at
// 0:00, the first choice, no picture). Relative picture paths are taken from `baseDir`.
// Throws TError "NAME (CAPTION) の値: ..." for a value of the wrong form.
std::unique_ptr<TInputData> MakeEnteredValue(const TInputBase& item, const TGivenValue& given,
                                             const QString& baseDir, TGivenValue::TForms forms);
