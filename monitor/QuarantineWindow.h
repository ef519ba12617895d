// The quarantine window, opened from plugwatch's 文件 menu and its icon menu:
// the files the sweeps kept before deleting them, with buttons that put one
// back or delete it for good.
#pragma once

#include "host/Quarantine.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace monitor {

// How a reason word reads in the window.
QString ReasonText(const QString &reason);

class QuarantineWindow : public QDialog
{
    Q_OBJECT
public:
    explicit QuarantineWindow(host::QuarantineAccess &access, QWidget *parent = nullptr);

    // Reads the items again.
    void Refresh();
    // Puts the selected item back: at its own place, or where the user
    // chooses when that is not possible.
    void RestoreSelected();
    // Deletes the selected item for good, once the user confirms.
    void DeleteSelected();

    // Asks for the folder to restore into; empty when the user cancels.
    std::function<std::optional<QString>(const QString &why)> chooseFolder;
    // Asks whether to delete the item shown as `name` for good.
    std::function<bool(const QString &name)> confirmDelete;

    QTreeWidget *List = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QLabel *Status = nullptr;

private:
    std::optional<host::QuarantineRecord> selected() const;
    void updateButtons();

    host::QuarantineAccess &m_access;
    std::vector<host::QuarantineRecord> m_items;
};

} // namespace monitor
