#pragma once
// Qt's own file dialog for the panels that open and save files of one kind.
#include <QString>
#include <string>

// Asks for a file matching filter ("Profile Files(*.json)") in a dialog titled title (Qt's own
// title when empty). Saving adds extension ("json") to a name typed without one and asks
// before an existing file is replaced. Empty when the user cancelled.
std::string ChooseFileWithDialog(const QString& title, const QString& filter,
                                 const QString& extension, bool forSaving);
