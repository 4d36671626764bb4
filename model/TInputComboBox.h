#pragma once
// Pull-down item: the list of choices, each a caption shown to the user and the value that is
// output when it is picked.

#include "TInputBase.h"
#include "TItemList.h"

#include <cstdint>
#include <vector>

struct TInputComboBoxItem {
    QString Caption;
    QString Value;
};

class TInputComboBox : public TInputBase {
public:
    // Choices past the last key in the file, which exist only through "ItemCount", are made
    // up to this many; all choices without keys also draw on the document's allowance
    // (TMemIniFile::GrantUndescribed), so a damaged count cannot make loading run away.
    static constexpr int MaxChoicesWithoutKeys = 1000;

    TInputComboBox() : TInputBase(KindComboBox) {}
    TInputComboBox(const TInputComboBox& other);

    void SaveToIni(TMemIniFile& ini, const QString& section) const override;
    void LoadFromIni(const TMemIniFile& ini, const QString& section) override;
    std::unique_ptr<TInputBase> Clone() const override {
        return std::make_unique<TInputComboBox>(*this);
    }

    TItemList<TInputComboBoxItem>& GetItems() { return FItems; }
    const TItemList<TInputComboBoxItem>& GetItems() const { return FItems; }
    TInputComboBoxItem* GetItem(int index) const { return FItems.Get(index); }
    void AddItem(const QString& caption, const QString& value) {
        FItems.Add(std::make_unique<TInputComboBoxItem>(TInputComboBoxItem{caption, value}));
    }

private:
    // The n of every choice key present, ascending, each once.
    static std::vector<int32_t> KeyedChoices(const TMemIniFile& ini, const QString& section);
    // Appends `count` empty choices as far as the document grants them; false when cut short.
    bool AddEmptyChoices(const TMemIniFile& ini, int64_t count);

    TItemList<TInputComboBoxItem> FItems;
};
