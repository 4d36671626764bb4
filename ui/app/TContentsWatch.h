#pragma once
// Calls back whenever what a tree of widgets shows changes: the rows of its list views, the
// texts of its edit boxes (one-line, multi-line, and the pickers' boxes), its check boxes and
// drop-down choices. For work that follows every edit of a view without each of its parts
// having to announce one.

#include <functional>

class QObject;
class QWidget;

class TContentsWatch {
public:
    // Watches the widgets below `root` that exist now; the calls stop when `context` goes.
    static void Connect(const QWidget* root, QObject* context,
                        const std::function<void()>& onChange);
};
