#include "controls/FileDialogs.h"

#include <QFileDialog>

std::string ChooseFileWithDialog(const QString& title, const QString& filter,
                                 const QString& extension, bool forSaving) {
    QFileDialog dialog(nullptr, title, QString(), filter);
    // The same dialog on every desktop, which the end-to-end tests type into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Applied to a typed name before the dialog checks whether the file exists, so the
    // question about replacing a file is asked of the file that would be written.
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : files.front().toStdString();
}
