// Key assignments applied on the page but not yet on the keyboard: the save button says how
// many wait for it, a short note says when a save worked, and the main window asks about
// them before they could be lost.
#include <QTimer>

#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "ui/CButtonUI.h"
#include "ui/CResourceManager.h"

namespace {

// The accent look of the save button while assignments wait for it.
constexpr DWORD kStressedColours[3] = {0xFF0099FF, 0xFF1AA7FF, 0xFF0086E0};
constexpr int kSavedNoteMs = 3000;

}  // namespace

int CTarvixKeyboardDevice::UnsavedChangeCount() const {
    return m_protocol ? static_cast<int>(m_protocol->UnsavedKeys().size()) : 0;
}

void CTarvixKeyboardDevice::SaveUnsavedChanges() {
    ApplyToKeyboard();
}

void CTarvixKeyboardDevice::DiscardUnsavedChanges() {
    if (!m_protocol) return;
    m_protocol->DiscardUnsavedKeys();
    RefreshKeyLabels();
    CancelEditedKey();
}

void CTarvixKeyboardDevice::ShowSaveState(size_t waiting) {
    CControlUI* c = Find(QStringLiteral("key_butt_prosave"));
    auto* button = c ? static_cast<CButtonUI*>(c->GetInterface(QStringLiteral("Button"))) : nullptr;
    if (!button || !m_protocol) return;
    if (m_saveButtonColours[0] == 0) {
        m_saveButtonColours[0] = button->GetBkColor();
        m_saveButtonColours[1] = button->GetHotBkColor();
        m_saveButtonColours[2] = button->GetPushedBkColor();
    }
    const DWORD* colours = waiting > 0 ? kStressedColours : m_saveButtonColours;
    button->SetBkColor(colours[0]);
    button->SetHotBkColor(colours[1]);
    button->SetPushedBkColor(colours[2]);
    // The count replaces the text id: the button then shows its own words.
    const bool idText = waiting == 0;
    button->SetResourceText(idText);
    button->SetText(idText ? QStringLiteral("key_butt_prosave_text")
                           : CResourceManager::GetInstance()
                                 ->GetText(QStringLiteral("key_butt_prosave_count_text"))
                                 .arg(waiting));
    button->SetUserData(QString::number(waiting));
}

void CTarvixKeyboardDevice::ShowSavedNote() {
    CControlUI* note = Find(QStringLiteral("keyset_saved_note"));
    if (!note) return;
    note->SetVisible(true);
    // Hidden again a moment later; dropped with the page should it go first.
    QTimer::singleShot(kSavedNoteMs, m_postTarget.get(), [this] {
        if (CControlUI* n = Find(QStringLiteral("keyset_saved_note"))) n->SetVisible(false);
    });
}
