#include "TWidgetDriving.h"

#include <QAccessible>

namespace testsupport {

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QStringList AccessibleNames(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
    QStringList names{accessible->text(QAccessible::Name)};
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        names << label->text(QAccessible::Name);
    return names;
}

void SetText(const QObject& root, const QString& name, const QString& text) {
    if (auto* edit = Child<QLineEdit>(root, name))
        edit->setText(text);
}

void Click(const QObject& root, const QString& name) {
    if (auto* button = Child<QAbstractButton>(root, name))
        button->click();
}

std::function<void(QDialog&)> PressOk(std::function<void(QDialog&)> fill) {
    return [fill = std::move(fill)](QDialog& dialog) {
        if (fill)
            fill(dialog);
        Click(dialog, QStringLiteral("BtnOk"));
    };
}

std::function<void(QDialog&)> PressCancel() {
    return [](QDialog& dialog) { Click(dialog, QStringLiteral("BtnCancel")); };
}

}  // namespace testsupport
