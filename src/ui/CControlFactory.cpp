/*
 * Builds controls from skin tag names in two ways: a fixed table of the library's own classes, and
 * a process-wide registry the program fills with its own creators. Both look up the lower-cased
 * name, so "Button", "button" and "BUTTON" reach the same entry, and both return a newly allocated
 * control, or null when the name is unknown. The registry is one function-local static object
 * reached through GetInstance, so every caller shares the same set of creators.
 */
#include "ui/CControlFactory.h"

#include "ui/CButtonUI.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"
#include "ui/CEditUI.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CLabelUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CProgressUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CVerticalLayoutUI.h"

CControlUI* CreateStandardControl(const QString& className) {
    // Built once, on the first call, as a function-local static; each lambda allocates a new
    // control with new and hands it to the caller.
    static const QHash<QString, std::function<CControlUI*()>> standard = {
        {"control", [] { return new CControlUI; }},
        {"container", [] { return new CContainerUI; }},
        {"verticallayout", [] { return new CVerticalLayoutUI; }},
        {"horizontallayout", [] { return new CHorizontalLayoutUI; }},
        {"tablayout", [] { return new CTabLayoutUI; }},
        {"label", [] { return new CLabelUI; }},
        {"text", [] { return new CTextUI; }},
        {"button", [] { return new CButtonUI; }},
        {"option", [] { return new COptionUI; }},
        {"checkbox", [] { return new CCheckBoxUI; }},
        {"progress", [] { return new CProgressUI; }},
        {"slider", [] { return new CSliderUI; }},
        {"edit", [] { return new CEditUI; }},
        {"combo", [] { return new CComboUI; }},
        {"list", [] { return new CListUI; }},
        {"listlabelelement", [] { return new CListLabelElementUI; }},
        {"listcontainerelement", [] { return new CListContainerElementUI; }},
        {"colorpalette", [] { return new CColorPaletteUI; }},
    };
    auto it = standard.find(className.toLower());
    // An unknown name yields null rather than a plain control, so the caller can tell a typo from
    // a real tag.
    return it == standard.end() ? nullptr : (*it)();
}

CControlFactory* CControlFactory::GetInstance() {
    // The private constructor makes this static the only factory, built on first use.
    static CControlFactory instance;
    return &instance;
}

CControlFactory::CControlFactory() = default;

CControlUI* CControlFactory::CreateControl(const QString& className) const {
    auto it = m_creators.find(className.toLower());
    if (it != m_creators.end()) return (*it)();
    return nullptr;
}

void CControlFactory::RegistControl(const QString& className, Creator creator) {
    // QHash::insert replaces any creator already stored under the same lower-cased key, so
    // registering a name twice keeps only the last creator.
    m_creators.insert(className.toLower(), std::move(creator));
}

bool CControlFactory::IsRegistered(const QString& className) const {
    return m_creators.contains(className.toLower());
}
