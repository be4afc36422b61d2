// The main window's part of the settings: the interface language (restored at start, applied
// to every window at once, saved when the user chooses one) and the settings window.
#include <QFontDatabase>
#include <QLocale>

#include "app/CDeviceOptionUI.h"
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "app/MainMessages.h"
#include "device/DeviceCatalogue.h"
#include "keyboard/IKeyboardPage.h"
#include "mouse/IMousePage.h"
#include "platform/sys/ConfigFile.h"
#include "platform/sys/Trace.h"
#include "settings/CSetWnd.h"
#include "settings/LanguageList.h"
#include "ui/CResourceManager.h"

int CMainWnd::ReadSavedLanguage() const {
    const auto list = ReadLanguageList(LanguageListPath());
    // Nothing chosen yet: the desktop's language when the list has it.
    const int desktop = LanguageIndexForLocale(list, QLocale::system().name().toStdString());
    return SavedLanguageIndex(ConfigFilePath(), list, desktop < 0 ? 0 : desktop);
}

void CMainWnd::RebuildFonts(const QStringList& faces) {
    // The first face the system or Font/ has; the skin's own faces stay first for the
    // characters they cover.
    QStringList chosen;
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : faces)
        if (installed.contains(face)) {
            chosen << face;
            break;
        }
    if (!faces.isEmpty() && chosen.isEmpty())
        TraceF("no installed face for the language (%s)", qPrintable(faces.join(", ")));
    CPaintManagerUI::SetLanguageFamilies(chosen);
}

bool CMainWnd::ApplyLanguage(int index, bool save) {
    if (index == m_nLanguage) return false;
    const auto list = ReadLanguageList(LanguageListPath());
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    const LanguageEntry& language = list[static_cast<size_t>(index)];
    m_nLanguage = index;
    QStringList faces;
    for (const std::string& f : language.fonts) faces << QString::fromStdString(f);
    RebuildFonts(faces);
    CResourceManager* resources = CResourceManager::GetInstance();
    resources->SetLanguage(QString::fromStdString(language.name));
    resources->LoadLanguage(QString::fromStdString(language.file));
    resources->ReloadText();
    if (save) {
        if (SaveLanguageId(ConfigFilePath(), language.id))
            Trace("写成功！");
        else
            TraceF("the language choice could not be saved in %s", ConfigFilePath().c_str());
    }
    m_pm.Invalidate();
    // The open auxiliary windows show their texts again (the colour picker has none to change).
    for (CWindowWnd* w : CWindowWnd::GetWindows()) {
        if (w == this || !w->GetHWND()) continue;
        const QString cls = w->GetWindowClassName();
        if (cls == QLatin1String("SetWnd") || cls == QLatin1String("AboutWnd") ||
            cls == QLatin1String("MusicWnd"))
            w->SendMessage(kMsgLanguage, 0, 0);
    }
    m_pm.NeedUpdate();
    return true;
}

void CMainWnd::ReloadPageTexts() {
    // The switcher's names were looked up when the entries were made.
    for (int i = 0; i < EntryCount(); ++i)
        if (CDeviceOptionUI* entry = EntryAt(i); entry && entry->GetDevice())
            entry->SetDeviceName(CResourceManager::GetInstance()->GetText(
                QStringLiteral("device_name_%1_text")
                    .arg(QString::fromStdString(entry->GetDevice()->DeviceName()))));
    for (CTarvixUSBDevice* d : m_mice + m_keyboards) {
        if (auto* keyboard = dynamic_cast<IKeyboardPage*>(d))
            keyboard->RefreshPage();
        else if (auto* mouse = dynamic_cast<IMousePage*>(d))
            mouse->RefreshPage();
    }
}

std::vector<UpdateEntry> CMainWnd::UpdateEntries() const {
    std::vector<UpdateEntry> entries;
    const auto& products = ProductTable();
    for (size_t i = 0; i < products.size(); ++i) {
        int version = 0;
        if (i + 1 == products.size()) {
            version = ApplicationVersionNumber(TARVIX_VERSION);
        } else if (CDeviceOptionUI* entry = EntryAt(static_cast<int>(i))) {
            // The device at the same place of the switcher, while its command channel is open.
            if (CTarvixUSBDevice* device = entry->GetDevice()) {
                CReportChannel& channel = device->CommandChannel();
                if (channel.IsOpen()) {
                    const ChannelSide side =
                        channel.InReceiverMode() ? ChannelSide::Receiver : ChannelSide::Direct;
                    version = channel.Interface(side).Attributes().VersionNumber;
                }
            }
        }
        if (version != 0) entries.push_back(UpdateEntry::FromProduct(products[i], version));
    }
    return entries;
}

void CMainWnd::OpenSettingsWindow(bool anchored) {
    if (m_setWnd) return;  // one at a time
    // The window is modal: the flag is down again when it has closed.
    m_setWnd = true;
    CSetWnd::Open(this, m_nScaling, m_nLanguage, UpdateEntries(), anchored);
    m_setWnd = false;
}
