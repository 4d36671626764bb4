#include <gtest/gtest.h>

#include "TError.h"
#include "TGivenValue.h"
#include "TInputComboBox.h"
#include "TInputData.h"
#include "TInputDateTime.h"

namespace {

using TForms = TGivenValue::TForms;

TGivenValue Text(const QString& text) {
    TGivenValue v;
    v.Text = text;
    return v;
}

TEST(TGivenValueTest, DatesTakeTheSpreadsheetFormsOnlyFromTables) {
    TInputDateTime item;
    item.SetName(QStringLiteral("date"));
    const QDateTime noon(QDate(2026, 4, 1), QTime(12, 5));
    const QDateTime midnight(QDate(2026, 4, 1), QTime(0, 0));
    const struct {
        const char* Text;
        QDateTime ValuesFile;  // invalid: refused
        QDateTime Table;
    } cases[] = {
        {"2026-04-01T12:05:00", noon, noon},
        {"2026-04-01T12:05:00.5", noon.addMSecs(500), noon.addMSecs(500)},
        {"2026-04-01", {}, midnight},
        {"2026/04/01", {}, midnight},
        {"2026/4/1", {}, midnight},
        {"2026/04/01 12:05", {}, noon},
        {"2026/4/1 12:05:30", {}, noon.addSecs(30)},
        {"2026-04-01 12:05", {}, {}},
        {"2026/02/30", {}, {}},
        {"2026/04/01 25:00", {}, {}},
        {"1.4.2026", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        for (const auto& [forms, expected] :
             {std::pair{TForms::ValuesFile, c.ValuesFile}, std::pair{TForms::Table, c.Table}}) {
            if (!expected.isValid()) {
                EXPECT_THROW(MakeEnteredValue(item, Text(c.Text), {}, forms), TError);
                continue;
            }
            const auto value = MakeEnteredValue(item, Text(c.Text), {}, forms);
            const auto& date = dynamic_cast<const TInputDataDateTime&>(*value);
            EXPECT_EQ(date.PickerValue, expected);
            EXPECT_EQ(date.Picker2Value, expected);
        }
    }
}

TEST(TGivenValueTest, ChoicesByCaptionFirstThenByNumber) {
    TInputComboBox item;
    item.AddItem(QStringLiteral("1"), QStringLiteral("one"));
    item.AddItem(QStringLiteral("b"), QStringLiteral("bee"));
    item.AddItem(QStringLiteral("c"), QStringLiteral("sea"));
    const auto choice = [&item](const TGivenValue& v, TForms forms) {
        return dynamic_cast<const TInputDataComboBox&>(*MakeEnteredValue(item, v, {}, forms))
            .ItemIndex;
    };
    EXPECT_EQ(choice(Text("1"), TForms::Table), 0);  // the caption "1", not the number
    EXPECT_EQ(choice(Text("2"), TForms::Table), 2);
    EXPECT_EQ(choice(Text("b"), TForms::ValuesFile), 1);
    EXPECT_EQ(choice(TGivenValue(), TForms::Table), 0);
    EXPECT_THROW(choice(Text("2"), TForms::ValuesFile), TError);
    EXPECT_THROW(choice(Text("3"), TForms::Table), TError);
    EXPECT_THROW(choice(Text("x"), TForms::Table), TError);
}

}  // namespace
