/*
 * Lists the records a host::QuarantineAccess reports, newest first, and restores or drops the
 * selected one. Refresh copies the records into m_items and rebuilds the rows, storing each
 * record's id in the first column's user data; selected() maps the current row back to its record
 * through that id. The dialogs live in the replaceable chooseFolder and confirmDelete functions,
 * so both actions can also run without a user. After a successful restore or drop the list is read
 * again, and the status line says what happened.
 */
#include "QuarantineWindow.h"

#include "host/ShownText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace monitor {

namespace {

// Follows the order of the header labels set in the constructor.
enum Column
{
    KeptColumn,
    DriveColumn,
    FileColumn,
    SizeColumn,
    ReasonColumn,
    HashColumn,
};

} // namespace

// Three known reason words get display texts; any other word is shown as it is.
QString ReasonText(const QString &reason)
{
    if (reason == QLatin1String(host::ReasonAutorunInf))
        return QStringLiteral("autorun.inf");
    if (reason == QLatin1String(host::ReasonAutorunTarget))
        return QuarantineWindow::tr("autorun.inf启动的程序");
    if (reason == QLatin1String(host::ReasonWormCopy))
        return QuarantineWindow::tr("Worm.Floder.a病毒副本");
    return reason;
}

QuarantineWindow::QuarantineWindow(host::QuarantineAccess &access, QWidget *parent)
    : QDialog(parent), m_access(access)
{
    setWindowTitle(tr("隔离区"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    auto *heading = new QLabel(tr("删除前保存在隔离区中的文件:"), this);
    List = new QTreeWidget(this);
    List->setHeaderLabels({tr("保存时间"), tr("驱动器"), tr("文件"), tr("大小"), tr("原因"),
                           QStringLiteral("SHA-256")});
    List->setRootIsDecorated(false);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setAllColumnsShowFocus(true);
    Status = new QLabel(this);
    Status->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    RestoreButton = new QPushButton(tr("恢复(&R)"), this);
    DeleteButton = new QPushButton(tr("彻底删除(&D)"), this);
    CloseButton = new QPushButton(tr("关闭(&C)"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(RestoreButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(List, 1);
    layout->addWidget(Status);
    layout->addLayout(buttons);
    resize(720, 320);

    connect(RestoreButton, &QPushButton::clicked, this, &QuarantineWindow::RestoreSelected);
    connect(DeleteButton, &QPushButton::clicked, this, &QuarantineWindow::DeleteSelected);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &QuarantineWindow::updateButtons);

    // A cancelled dialog gives an empty path, which becomes nullopt; RestoreSelected then leaves
    // the file where it is.
    chooseFolder = [this](const QString &why) -> std::optional<QString> {
        const QString dir =
            QFileDialog::getExistingDirectory(this, tr("%1,请选择恢复到的文件夹").arg(why));
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    };
    // Only the added yes button counts: choosing no or closing the box returns false.
    confirmDelete = [this](const QString &name) {
        QMessageBox box(QMessageBox::Question, tr("提示"), tr("确定要彻底删除%1吗?").arg(name),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(tr("是(&Y)"), QMessageBox::YesRole);
        box.setDefaultButton(box.addButton(tr("否(&N)"), QMessageBox::NoRole));
        box.exec();
        return box.clickedButton() == yes;
    };
    // Filling the list before the dialog is shown selects the newest row and enables the buttons
    // from the start.
    Refresh();
}

void QuarantineWindow::Refresh()
{
    // selected() searches this copy, so it has to be replaced together with the rows.
    m_items = m_access.Items();
    List->clear();
    // Newest first.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        auto *row = new QTreeWidgetItem(List);
        // Rows run in reverse order, so each row keeps its record's id rather than relying on its
        // index.
        row->setData(KeptColumn, Qt::UserRole, it->id);
        row->setText(KeptColumn,
                     it->kept.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // A drive without a volume label is shown by its root.
        row->setText(DriveColumn,
                     host::ShownName(it->volumeLabel.isEmpty() ? it->root : it->volumeLabel));
        row->setText(FileColumn, host::ShownName(it->shownPath));
        // The C locale writes the size the same way whatever the user's locale.
        row->setText(SizeColumn, QLocale::c().toString(static_cast<qlonglong>(it->size)));
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(ReasonColumn, ReasonText(it->reason));
        row->setText(HashColumn, QString::fromLatin1(it->sha256.toHex()));
    }
    if (List->topLevelItemCount() > 0) {
        // Every column before the hash column is fitted to its contents; the hash column keeps its
        // default width.
        for (int column = KeptColumn; column < HashColumn; ++column)
            List->resizeColumnToContents(column);
        List->setCurrentItem(List->topLevelItem(0));
    } else {
        // This line is written only when the list is empty.
        Status->setText(tr("隔离区中没有文件"));
    }
    updateButtons();
}

std::optional<host::QuarantineRecord> QuarantineWindow::selected() const
{
    const QTreeWidgetItem *row = List->currentItem();
    // A current row that is no longer selected counts as no selection.
    if (!row || !row->isSelected())
        return std::nullopt;
    const QString id = row->data(KeptColumn, Qt::UserRole).toString();
    for (const auto &item : m_items) {
        if (item.id == id)
            return item;
    }
    // Also reached when the row's id is no longer among the records read.
    return std::nullopt;
}

void QuarantineWindow::updateButtons()
{
    const bool any = selected().has_value();
    RestoreButton->setEnabled(any);
    DeleteButton->setEnabled(any);
}

void QuarantineWindow::RestoreSelected()
{
    const auto item = selected();
    if (!item)
        return;
    using Outcome = host::RestoreResult::Outcome;
    // The first call goes without a folder, and only NeedsFolder leads to asking. For example,
    // with a store that answers NeedsFolder and then Failed, the user is asked once, the second
    // call gets the chosen folder, and the status reads the failure line with the store's error.
    host::RestoreResult result = m_access.Restore(item->id, std::nullopt);
    if (result.outcome == Outcome::NeedsFolder) {
        // With no chooseFolder set, this behaves like a cancelled dialog.
        const auto dir = chooseFolder ? chooseFolder(tr("原位置不可用")) : std::nullopt;
        if (!dir) {
            // Reports the first call's error, since no second call was made.
            Status->setText(tr("未恢复:%1").arg(host::ShownName(result.error)));
            return;
        }
        result = m_access.Restore(item->id, dir);
    }
    switch (result.outcome) {
    case Outcome::Restored:
        // Refresh may write the empty-list line; the status set after it replaces that line.
        Refresh();
        Status->setText(tr("已恢复到%1").arg(host::ShownName(result.path)));
        return;
    case Outcome::Refused:
        Status->setText(tr("拒绝恢复:%1").arg(host::ShownName(result.error)));
        return;
    // A second NeedsFolder falls through to the failure line together with Failed.
    case Outcome::NeedsFolder:
    case Outcome::Failed:
        break;
    }
    Status->setText(tr("恢复失败:%1").arg(host::ShownName(result.error)));
}

void QuarantineWindow::DeleteSelected()
{
    const auto item = selected();
    if (!item)
        return;
    // The name is taken before Drop and Refresh, so the status line can still show it after the
    // record is gone.
    const QString shown = host::ShownName(item->shownPath);
    // With no confirmDelete set, the item is dropped without asking.
    if (confirmDelete && !confirmDelete(shown))
        return;
    QString error;
    if (!m_access.Drop(item->id, &error)) {
        Status->setText(tr("删除失败:%1").arg(host::ShownName(error)));
        return;
    }
    Refresh();
    Status->setText(tr("已彻底删除%1").arg(shown));
}

} // namespace monitor
