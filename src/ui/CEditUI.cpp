/*
 * An edit control that wraps a frameless QLineEdit placed inside the text padding. The line edit
 * handles typing, the caret and selection, while the control paints the background, state images
 * and border around it. Text the user types flows through textEdited into m_sText and a
 * text-changed notify; SetText pushes text the other way without notifying. UpdateEditStyle copies
 * the control's colors, font, prompt and padding onto the line edit. It runs again on resize, DPI
 * change, focus-in, enabling and style attributes. An event filter turns the line edit's focus and
 * hover events into the control's focus reports and hot state.
 */
#include "ui/CEditUI.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CRenderEngine.h"
#include "ui/UIUtils.h"

CEditUI::CEditUI() : m_pEdit(new QLineEdit(this)) {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    m_rcTextPadding = TInsets{10, 0, 10, 0};
    m_pEdit->setFrame(false);
    m_pEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The line edit has the keyboard focus and the pointer, so its focus and enter/leave events
    // reach the control only through eventFilter.
    m_pEdit->installEventFilter(this);
    // Focus given to the control is passed on to the line edit.
    setFocusProxy(m_pEdit);
    UpdateFocusPolicy();
    // textEdited fires only for user edits, so SetText and the "text" attribute never send
    // UINOTIFY_TEXTCHANGED.
    QObject::connect(m_pEdit, &QLineEdit::textEdited, [this](const QString& text) {
        m_sText = text;
        if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_TEXTCHANGED);
    });
    QObject::connect(m_pEdit, &QLineEdit::returnPressed, [this]() {
        if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_RETURN);
    });
    UpdateEditStyle();
}

QString CEditUI::GetClass() const {
    return QStringLiteral("Edit");
}

void* CEditUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Edit")) return this;
    return CLabelUI::GetInterface(name);
}

QString CEditUI::GetText() const {
    // Reads the live line edit rather than m_sText, so the resource-text flag plays no part here.
    return m_pEdit->text();
}

void CEditUI::SetText(const QString& text) {
    m_sText = text;
    // Calling setText only when the text differs leaves the caret and selection alone for an
    // unchanged text.
    if (m_pEdit->text() != text) m_pEdit->setText(text);
    Invalidate();
}

void CEditUI::SetTextByUser(const QString& text) {
    // Through the validator and length limit as typing goes; textEdited reports the change.
    m_pEdit->selectAll();
    m_pEdit->insert(text);
    // Read back because the validator or the length limit may have kept something other than
    // `text`.
    m_sText = m_pEdit->text();
}

void CEditUI::SetMaxChar(int max) {
    // Zero or a negative value restores 32767, the usual QLineEdit maximum.
    m_pEdit->setMaxLength(max > 0 ? max : 32767);
}
int CEditUI::GetMaxChar() const {
    return m_pEdit->maxLength();
}
void CEditUI::SetReadOnly(bool on) {
    m_pEdit->setReadOnly(on);
    // The state bit lets painting code see read-only without asking the line edit.
    if (on)
        m_uButtonState |= UISTATE_READONLY;
    else
        m_uButtonState &= ~UISTATE_READONLY;
    Invalidate();
}
bool CEditUI::IsReadOnly() const {
    return m_pEdit->isReadOnly();
}

void CEditUI::SetNumberOnly(bool on) {
    m_bNumberOnly = on;
    if (on) {
        // The validator matches the whole text, so only digits pass, and an empty field is still
        // allowed.
        m_pEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_pEdit));
    } else {
        m_pEdit->setValidator(nullptr);
    }
}

void CEditUI::SetPasswordMode(bool on) {
    m_pEdit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}
void CEditUI::SetPromptText(const QString& text) {
    m_sPromptText = text;
    m_pEdit->setPlaceholderText(GetPromptText());
}

QString CEditUI::GetPromptText() const {
    // With the resource flag the prompt is a language id; an empty prompt stays empty and is never
    // looked up.
    if (!m_bResourceText || m_sPromptText.isEmpty()) return m_sPromptText;
    return CResourceManager::GetInstance()->GetText(m_sPromptText);
}

void CEditUI::SetPromptTextColor(DWORD color) {
    m_dwPromptTextColor = color;
    UpdateEditStyle();
}

QList<TTextLayoutUI> CEditUI::GetTextLayouts() const {
    const bool prompt = m_pEdit->text().isEmpty();
    const QString text = prompt ? m_pEdit->placeholderText() : m_pEdit->text();
    // Nothing is reported for an empty field, or in password and other echo modes where the drawn
    // glyphs are not the text.
    if (text.isEmpty() || m_pEdit->echoMode() != QLineEdit::Normal) return {};
    // Disabled wins over prompt: a disabled empty edit reports its prompt in the disabled text
    // color.
    const DWORD color = !IsEnabled() ? GetDisabledTextColor()
                        : prompt     ? m_dwPromptTextColor
                                     : GetTextColor();
    // The line edit keeps a small margin of its own inside its frame.
    constexpr int kLineEditMargin = 2;
    // The line edit's geometry is already in the control's coordinates, so the room is that box
    // less 2 px on each side.
    const QRect room = m_pEdit->geometry().adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
    return {TTextLayoutUI{text, m_pEdit->font(), room, DT_SINGLELINE | DT_VCENTER | DT_LEFT, color}};
}
void CEditUI::SetSel(int start, int end) {
    // A negative end means the end of the text: SetSel(2, -1) on "hello" selects "llo" (start 2,
    // length 3).
    if (end < 0) end = m_pEdit->text().size();
    m_pEdit->setSelection(start, end - start);
}

void CEditUI::SetEnabled(bool enable) {
    CLabelUI::SetEnabled(enable);
    // The line edit is disabled too so it stops taking input, and it is restyled for the disabled
    // text color.
    m_pEdit->setEnabled(enable);
    UpdateEditStyle();
}

void CEditUI::UpdateEditStyle() {
    const QColor text = UIUtils::ToQColor(IsEnabled() ? GetTextColor() : GetDisabledTextColor());
    const QColor accent =
        UIUtils::ToQColor(m_pManager ? m_pManager->GetDefaultSelectedBkColor() : 0xFF0099FF);
    // A transparent background lets the control's own background and state images show through the
    // line edit.
    m_pEdit->setStyleSheet(QString("QLineEdit{background:transparent;border:none;color:%1;"
                                   "selection-background-color:%2;selection-color:white;}")
                               .arg(text.name(QColor::HexArgb), accent.name()));
    QPalette palette = m_pEdit->palette();
    palette.setColor(QPalette::PlaceholderText, UIUtils::ToQColor(m_dwPromptTextColor));
    m_pEdit->setPalette(palette);
    // A language change reaches the prompt the next time the edit is restyled or painted.
    const QString prompt = GetPromptText();
    if (m_pEdit->placeholderText() != prompt) m_pEdit->setPlaceholderText(prompt);
    m_pEdit->setFont(m_pManager ? m_pManager->GetFont(m_iFont) : font());
    const TInsets pad = GetTextPadding();
    // qMax keeps the size from going negative: a 15 px wide control with 10 px padding on each
    // side gets a 0 px wide line edit.
    m_pEdit->setGeometry(pad.left, pad.top, qMax(0, width() - pad.left - pad.right),
                         qMax(0, height() - pad.top - pad.bottom));
}

void CEditUI::resizeEvent(QResizeEvent*) {
    UpdateEditStyle();
}
void CEditUI::OnDPIChanged() {
    UpdateEditStyle();
    CLabelUI::OnDPIChanged();
}

bool CEditUI::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pEdit) {
        if (e->type() == QEvent::FocusIn) {
            DispatchFocus(true, static_cast<QFocusEvent*>(e)->reason());
            UpdateEditStyle();
        } else if (e->type() == QEvent::FocusOut) {
            DispatchFocus(false, static_cast<QFocusEvent*>(e)->reason());
        } else if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            SetHot(e->type() == QEvent::Enter);
        }
    }
    // Returning false leaves every event to the line edit as well.
    return false;
}

void CEditUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // A press only moves focus to the line edit; the button-up and move cases below return
            // early so CLabelUI never handles them.
            if (IsEnabled()) m_pEdit->setFocus(Qt::MouseFocusReason);
            return;
        case UIEVENT_MOUSEENTER:
            SetHot(true);
            return;
        case UIEVENT_MOUSELEAVE:
            SetHot(false);
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
            return;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::PaintStatusImage(QPainter& p) {
    // The language may have changed since (every window repaints then).
    const QString prompt = GetPromptText();
    if (m_pEdit->placeholderText() != prompt) m_pEdit->setPlaceholderText(prompt);
    // Disabled, focused and hot images are tried in that order; each applies only when set and
    // drawn, otherwise painting falls through to the focused color and the normal image.
    if (!IsEnabled() && !m_sDisabledImage.isEmpty() && DrawImage(p, m_sDisabledImage)) return;
    if (IsFocused() && !m_sFocusedImage.isEmpty() && DrawImage(p, m_sFocusedImage)) return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.isEmpty() && DrawImage(p, m_sHotImage))
        return;
    if (IsFocused() && m_dwFocusedBkColor) {
        const QSize r = GetBorderRound();
        CRenderEngine::DrawRoundColor(p, m_rcItem, r.width(), r.height(), m_dwFocusedBkColor);
    }
    if (!m_sNormalImage.isEmpty()) DrawImage(p, m_sNormalImage);
}

void CEditUI::SetAttribute(const QString& name, const QString& value) {
    const QString n = name.toLower();
    if (n == "readonly")
        SetReadOnly(UIUtils::ParseBool(value));
    else if (n == "numberonly")
        SetNumberOnly(UIUtils::ParseBool(value));
    else if (n == "maxchar")
        SetMaxChar(UIUtils::ParseInt(value, 0));
    else if (n == "password")
        SetPasswordMode(UIUtils::ParseBool(value));
    else if (n == "prompttext" || n == "tipvalue")
        SetPromptText(value);
    else if (n == "prompttextcolor")
        SetPromptTextColor(UIUtils::ParseColor(value));
    else if (n == "normalimage")
        m_sNormalImage = value;
    else if (n == "hotimage")
        m_sHotImage = value;
    else if (n == "focusedimage")
        m_sFocusedImage = value;
    else if (n == "disabledimage")
        m_sDisabledImage = value;
    else if (n == "focusedbkcolor" || n == "nativebkcolor")
        m_dwFocusedBkColor = UIUtils::ParseColor(value);
    else {
        CLabelUI::SetAttribute(name, value);
        // These attributes change what UpdateEditStyle copies onto the line edit, so it runs after
        // the label has stored them.
        if (n == "textcolor" || n == "font" || n == "textpadding" || n == "disabledtextcolor")
            UpdateEditStyle();
        // The label has stored the text in m_sText; it is copied to the line edit here without any
        // notify.
        if (n == "text") m_pEdit->setText(m_sText);
        return;
    }
}
