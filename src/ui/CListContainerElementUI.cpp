/*
 * Names a list item that lays out its controls as a row. It answers both its own class name and
 * the shared ListItem name before deferring to the horizontal layout.
 */
#include "ui/CListContainerElementUI.h"

#include "ui/CPaintManagerUI.h"

QString CListContainerElementUI::GetClass() const {
    return QStringLiteral("ListContainerElement");
}

void* CListContainerElementUI::GetInterface(const QString& name) {
    if (name == QLatin1String("ListContainerElement") || name == QLatin1String("ListItem"))
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

