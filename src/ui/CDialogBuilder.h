#pragma once
// Builds a control tree from a skin file. Tags the library does not know go to the callback
// (the window's CreateControl), then to the control factory. A broken file gives the tree up to
// the fault; unknown tags and attributes are traced and skipped.
#include <QString>

#include "ui/UIDefs.h"

class CControlUI;
class CPaintManagerUI;
struct XmlNode;

class CDialogBuilder {
public:
    // `xml`: a file (below the window's skin folder or the resource path), an id of the
    // resource index ("XML_MAIN"), or skin text starting with '<'. Children are added to
    // `parent` when given. Returns the first control built, or null.
    CControlUI* Create(const QString& xml, const QString& type = QString(),
                       IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
    // True when the last Create met a malformed file or an unknown tag.
    bool HadErrors() const { return m_errors; }

private:
    CControlUI* Parse(const XmlNode& node, CControlUI* parent);
    CControlUI* BuildControl(const XmlNode& node, CControlUI* parent, CControlUI* made = nullptr);
    void ApplyWindow(const XmlNode& node);
    IDialogBuilderCallback* m_callback = nullptr;
    CPaintManagerUI* m_manager = nullptr;
    QString m_type;
    int m_depth = 0;
    bool m_errors = false;
};
