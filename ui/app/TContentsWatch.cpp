#include "TContentsWatch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

namespace {

void ConnectModel(const QAbstractItemModel* model, QObject* context,
                  const std::function<void()>& onChange) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, onChange);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, onChange);
    QObject::connect(model, &QAbstractItemModel::dataChanged, context, onChange);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, onChange);
}

}  // namespace

void TContentsWatch::Connect(const QWidget* root, QObject* context,
                             const std::function<void()>& onChange) {
    // A drop-down's own list is watched through the drop-down's choice.
    QSet<const QAbstractItemModel*> choices;
    for (const QComboBox* box : root->findChildren<QComboBox*>()) {
        choices.insert(box->model());
        QObject::connect(box, &QComboBox::currentIndexChanged, context, onChange);
    }
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (view->model() && !choices.contains(view->model()))
            ConnectModel(view->model(), context, onChange);
    }
    // A date or time picker's text is a line edit of its own.
    for (const QLineEdit* edit : root->findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textChanged, context, onChange);
    for (const QPlainTextEdit* edit : root->findChildren<QPlainTextEdit*>())
        QObject::connect(edit, &QPlainTextEdit::textChanged, context, onChange);
    for (const QCheckBox* box : root->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, context, onChange);
}
