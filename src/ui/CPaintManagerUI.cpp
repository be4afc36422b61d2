/*
 * Coordinates the controls of one window. Each manager joins a process-wide list, holds the root
 * control, dispatches notifications to receivers and messages to filters, runs per-control timers,
 * keeps option and width groups, builds fonts and scales skin sizes by its DPI. Init must set the
 * window before AttachDialog, so the root is parented to it. SetAllDPI and SetLanguageFamilies
 * reach every live manager through the shared list. The destructor detaches all controls because
 * Qt may delete them later along with the window.
 */
#include "ui/CPaintManagerUI.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "platform/sys/Trace.h"
#include "ui/CContainerUI.h"
#include "ui/CControlUI.h"
#include "ui/CResourceManager.h"

namespace {
// The function-local statics are created on first use and shared by all managers.
QList<CPaintManagerUI*>& Managers() {
    static QList<CPaintManagerUI*> list;
    return list;
}

// This is the DPI new managers start with; 96 means a scale of 1.
int& WindowsDPI() {
    static int dpi = 96;
    return dpi;
}

QStringList& LanguageFamilies() {
    static QStringList families;
    return families;
}

// The lookup runs once; if neither face is installed, the result is empty and fonts name no
// fallback family.
QString DefaultFamily() {
    // The product's face when the program loaded it, else a clean sans face of the system.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* f : {"Noto Sans", "DejaVu Sans"})
            if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return family;
}
}  // namespace

CPaintManagerUI::CPaintManagerUI() : m_nDPI(WindowsDPI()) {
    m_defaultFont.size = 13;
    // New managers take the current shared DPI and a 13-pixel default font.
    Managers().append(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    Managers().removeOne(this);
    // Deleting the timers ends every pending timeout before the controls are detached.
    m_timers.clear();
    // The controls may outlive the manager for a moment (Qt deletes them with their window):
    // they must not call back into it.
    if (m_pRoot) {
        // The predicate returning false never stops the search, so it visits every control; other
        // full walks below use the same trick.
        m_pRoot->FindControl([](CControlUI* c) {
            c->SetManager(nullptr, c->GetParent(), false);
            return false;
        });
    }
}

void CPaintManagerUI::Init(QWidget* paintWindow, const QString& name) {
    m_pWindow = paintWindow;
    m_sName = name;
}

QList<CPaintManagerUI*> CPaintManagerUI::GetPaintManagers() {
    return Managers();
}

int CPaintManagerUI::MessageLoop() {
    // Returns −1 without a QCoreApplication instance.
    if (!QCoreApplication::instance()) return -1;
    // The program ends when it says so, not when its last visible window goes (the main window
    // may be hidden in the tray while a message box closes).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return QCoreApplication::exec();
}

void CPaintManagerUI::QuitMessageLoop(int code) {
    QCoreApplication::exit(code);
}

CPaintManagerUI* CPaintManagerUI::GetPaintManager(const QString& name) {
    // The first registered manager with the name wins; names are not checked for uniqueness.
    for (CPaintManagerUI* pm : Managers())
        if (pm->m_sName == name) return pm;
    return nullptr;
}

QString CPaintManagerUI::GetInstancePath() {
    return QCoreApplication::applicationDirPath() + '/';
}
QString CPaintManagerUI::GetResourcePath() {
    return CResourceManager::GetInstance()->GetResourcePath();
}
void CPaintManagerUI::SetResourcePath(const QString& path) {
    CResourceManager::GetInstance()->SetResourcePath(path);
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root) return false;
    m_pRoot = root;
    // The root is parented to the window only if Init ran first.
    if (m_pWindow) root->setParent(m_pWindow);
    return InitControls(root, nullptr);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
    if (!control) return false;
    // Without an explicit parent, the control keeps its current widget parent.
    control->SetManager(this, parent ? parent : control->GetParent(), true);
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
    // Purges the control's timers, group memberships and root role, so no stale pointer to it
    // stays in the manager.
    KillTimer(control);
    for (auto it = m_optionGroups.begin(); it != m_optionGroups.end(); ++it) it->removeAll(control);
    for (auto it = m_widthGroups.begin(); it != m_widthGroups.end(); ++it) it->removeAll(control);
    if (m_pRoot == control) m_pRoot = nullptr;
}

// --- finding ----------------------------------------------------------------------------

CControlUI* CPaintManagerUI::FindControl(const QString& name) const {
    return FindSubControlByName(m_pRoot, name);
}

CControlUI* CPaintManagerUI::FindControl(const QPoint& pt) const {
    if (!m_pWindow) return nullptr;
    // pt is in window coordinates. childAt gives the deepest widget, and the loop climbs past
    // plain Qt children to the first enclosing control.
    QWidget* w = m_pWindow->childAt(pt);
    while (w) {
        if (auto* c = dynamic_cast<CControlUI*>(w)) return c;
        w = w->parentWidget();
    }
    return nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, const QString& name) const {
    // An empty name never matches, even though unnamed controls have empty names.
    if (!parent || name.isEmpty()) return nullptr;
    return parent->FindControl([&](CControlUI* c) { return c->GetName() == name; });
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, const QString& cls,
                                                   int index) const {
    if (!parent) return nullptr;
    // seen counts only class matches, and the post-increment compares before counting. Example:
    // with index 2, the first two matches fail and the third is returned.
    int seen = 0;
    return parent->FindControl(
        [&](CControlUI* c) { return c->GetClass() == cls && seen++ == index; });
}

QList<CControlUI*> CPaintManagerUI::FindSubControlsByClass(CControlUI* parent,
                                                           const QString& cls) const {
    QList<CControlUI*> out;
    if (!parent) return out;
    parent->FindControl([&](CControlUI* c) {
        if (c->GetClass() == cls) out.append(c);
        return false;
    });
    return out;
}

// --- notifications ----------------------------------------------------------------------

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // The virtual window always comes from the sender, overwriting any value already in the
    // message.
    if (msg.pSender) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    // A zero timestamp counts as unset.
    if (msg.dwTimestamp == 0) msg.dwTimestamp = QDateTime::currentMSecsSinceEpoch();
    if (async) {
        // For async delivery the message is copied and posted with zero delay. The timer's context
        // is the window, or the application when there is none, so the post is dropped if that
        // object is destroyed first.
        QPointer<CControlUI> sender = msg.pSender;
        const bool hadSender = msg.pSender != nullptr;
        // m_alive catches the manager's destruction even though `this` is captured. hadSender
        // tells a message sent with no sender from one whose sender was deleted.
        std::weak_ptr<bool> alive = m_alive;
        TNotifyUI copy = msg;
        QTimer::singleShot(
            0, m_pWindow ? static_cast<QObject*>(m_pWindow.data()) : QCoreApplication::instance(),
            [this, copy, sender, hadSender, alive]() mutable {
                // A manager or control that went away meanwhile sends nothing.
                if (alive.expired() || (hadSender && !sender)) return;
                // The copy's timestamp is already set and is kept; the virtual window is read
                // again from the sender.
                SendNotify(copy, false);
            });
        return;
    }
    if (TraceEnabled() && msg.sType != UINOTIFY_TIMER) {
        TraceF("notify %s %s", qPrintable(msg.sType),
               msg.pSender ? qPrintable(msg.pSender->GetName()) : "");
    }
    // A receiver may remove itself or others while handling: walk a copy.
    const QList<INotifyUI*> receivers = m_notifiers;
    for (INotifyUI* n : receivers)
        if (m_notifiers.contains(n)) n->Notify(msg);
}

void CPaintManagerUI::SendNotify(CControlUI* control, const QString& type, WPARAM wParam,
                                 LPARAM lParam, bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // ptMouse is the cursor's current position in window coordinates, not the position of the
    // event that caused the notification.
    if (m_pWindow) msg.ptMouse = m_pWindow->mapFromGlobal(QCursor::pos());
    SendNotify(msg, async);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Duplicates are refused, so each receiver gets a notification once.
    if (!notifier || m_notifiers.contains(notifier)) return false;
    m_notifiers.append(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    return m_notifiers.removeOne(notifier);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
    if (!filter || m_filters.contains(filter)) return false;
    m_filters.append(filter);
    return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
    return m_filters.removeOne(filter);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    // Filters are walked over a copy, as in SendNotify. The first filter that sets handled ends
    // the walk and supplies lRes; later filters are not asked.
    const QList<IMessageFilterUI*> filters = m_filters;
    for (IMessageFilterUI* f : filters) {
        if (!m_filters.contains(f)) continue;
        bool handled = false;
        const LRESULT r = f->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = r;
            return true;
        }
    }
    return false;
}

// --- timers -----------------------------------------------------------------------------

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT timerId, UINT elapse) {
    if (!control) return false;
    auto key = std::make_pair(control, timerId);
    // operator[] creates an empty entry for (control, id). The QTimer and its connection are made
    // once and reused on every re-arm.
    auto& timer = m_timers[key];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QPointer<CControlUI> target = control;
        // The QPointer makes a timeout after the control's deletion do nothing.
        QObject::connect(timer.get(), &QTimer::timeout, [target, timerId]() {
            if (!target) return;
            TEventUI ev;
            ev.Type = UIEVENT_TIMER;
            ev.pSender = target;
            ev.wParam = timerId;
            ev.dwTimestamp = QDateTime::currentMSecsSinceEpoch();
            target->Event(ev);
        });
    }
    // An elapse of 0 becomes 1 ms. Restarting an active timer begins the interval again.
    timer->start(static_cast<int>(qMax(1u, elapse)));
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT timerId) {
    // Stopped, not deleted: controls re-arm their timers from the timer's own event, many
    // times a second; the entry goes with the control.
    auto it = m_timers.find(std::make_pair(control, timerId));
    // Returns false for an unknown id or a timer that is already stopped.
    if (it == m_timers.end() || !it->second->isActive()) return false;
    it->second->stop();
    return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    // Erasing an entry destroys its QTimer through the unique_ptr.
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == control)
            it = m_timers.erase(it);
        else
            ++it;
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    m_timers.clear();
}

// --- groups, defaults, fonts ------------------------------------------------------------

void CPaintManagerUI::AddOptionGroup(const QString& group, CControlUI* control) {
    // operator[] creates the group on first use, and a control already in it is not added twice.
    auto& list = m_optionGroups[group];
    if (!list.contains(control)) list.append(control);
}

QList<CControlUI*> CPaintManagerUI::GetOptionGroup(const QString& group) const {
    // The list is returned by value; an unknown group gives an empty list.
    return m_optionGroups.value(group);
}

void CPaintManagerUI::RemoveOptionGroup(const QString& group, CControlUI* control) {
    auto it = m_optionGroups.find(group);
    if (it != m_optionGroups.end()) it->removeAll(control);
}

void CPaintManagerUI::AddWidthGroup(const QString& group, CControlUI* control) {
    auto& list = m_widthGroups[group];
    if (!list.contains(control)) list.append(control);
}

QList<CControlUI*> CPaintManagerUI::GetWidthGroup(const QString& group) const {
    return m_widthGroups.value(group);
}

void CPaintManagerUI::RemoveWidthGroup(const QString& group, CControlUI* control) {
    auto it = m_widthGroups.find(group);
    if (it != m_widthGroups.end()) it->removeAll(control);
}

void CPaintManagerUI::AddDefaultAttributeList(const QString& cls, const QString& list) {
    // Class keys are lower-cased, so lookups ignore case; adding a class again replaces its list.
    m_defaults.insert(cls.toLower(), list);
}

QString CPaintManagerUI::GetDefaultAttributeList(const QString& cls) const {
    return m_defaults.value(cls.toLower());
}

void CPaintManagerUI::AddFont(int id, const QString& family, int size, bool bold, bool underline,
                              bool italic, bool isDefault) {
    // A size of 0 or less falls back to 13.
    FontInfo f{family, size > 0 ? size : 13, bold, underline, italic};
    m_fonts.insert(id, f);
    if (isDefault) m_defaultFont = f;
    // Cached line heights depend on the fonts, so any font change drops them.
    m_lineHeights.clear();
}

void CPaintManagerUI::SetDefaultFont(const QString& family, int size, bool bold, bool underline,
                                     bool italic) {
    m_defaultFont = FontInfo{family, size > 0 ? size : 13, bold, underline, italic};
    m_lineHeights.clear();
}

void CPaintManagerUI::RemoveAllFonts() {
    m_fonts.clear();
    m_lineHeights.clear();
}

void CPaintManagerUI::SetLanguageFamilies(const QStringList& families) {
    if (LanguageFamilies() == families) return;
    LanguageFamilies() = families;
    // Language families are shared by all managers, so every manager's height cache is dropped.
    for (CPaintManagerUI* pm : Managers()) pm->m_lineHeights.clear();
}

QStringList CPaintManagerUI::GetLanguageFamilies() {
    return LanguageFamilies();
}

int CPaintManagerUI::GetFontLineHeight(int id) const {
    auto it = m_lineHeights.constFind(id);
    // The height is cached on first request, one entry per font id.
    if (it == m_lineHeights.constEnd())
        it = m_lineHeights.insert(id, QFontMetrics(GetFont(id)).height());
    return *it;
}

QFont CPaintManagerUI::GetFont(int id) const {
    // An unknown id uses the default font.
    const FontInfo& info = m_fonts.contains(id) ? m_fonts[id] : m_defaultFont;
    QFont f;
    // Family order is the font's own face (or the default face), then the language families, then
    // the default face as the last fallback. Example: "Arial" becomes Arial, the language
    // families, then Noto Sans if installed.
    const QString family = info.family.isEmpty() ? DefaultFamily() : info.family;
    QStringList families;
    if (!family.isEmpty()) families << family;
    families << LanguageFamilies();
    if (!DefaultFamily().isEmpty()) families << DefaultFamily();
    if (!families.isEmpty()) f.setFamilies(families);
    // Example: size 13 at 144 dpi gives lround(19.5) = 20 pixels.
    f.setPixelSize(qMax(1, Scale(info.size)));
    f.setBold(info.bold);
    f.setUnderline(info.underline);
    f.setItalic(info.italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// --- window properties ------------------------------------------------------------------

QSize CPaintManagerUI::GetInitSize() const {
    // Window metrics are stored in 96-dpi units and scaled when read.
    return Scale(m_szInitSize);
}
TInsets CPaintManagerUI::GetCaptionRect() const {
    return Scale(m_rcCaption);
}
TInsets CPaintManagerUI::GetSizeBox() const {
    return Scale(m_rcSizeBox);
}
QSize CPaintManagerUI::GetRoundCorner() const {
    return Scale(m_szRoundCorner);
}
QSize CPaintManagerUI::GetMinInfo() const {
    return Scale(m_szMinWindow);
}
QSize CPaintManagerUI::GetMaxInfo() const {
    return Scale(m_szMaxWindow);
}

// --- scaling ----------------------------------------------------------------------------

int CPaintManagerUI::Scale(int v) const {
    // Skins may hold any number; nothing on a screen needs more than this.
    constexpr double kLimit = 1000000.0;
    // Example: at 120 dpi, 10 becomes 12.5, which rounds to 13.
    const double scaled = qBound(-kLimit, v * (m_nDPI / 96.0), kLimit);
    return static_cast<int>(std::lround(scaled));
}
QSize CPaintManagerUI::Scale(const QSize& v) const {
    return QSize(Scale(v.width()), Scale(v.height()));
}
TInsets CPaintManagerUI::Scale(const TInsets& v) const {
    return TInsets{Scale(v.left), Scale(v.top), Scale(v.right), Scale(v.bottom)};
}

void CPaintManagerUI::SetDPI(int dpi) {
    // The accepted range, 48 to 480 dpi, is half to five times the base scale.
    if (dpi < 48 || dpi > 480) {
        TraceF("ui: dpi %d refused", dpi);
        return;
    }
    if (dpi == m_nDPI) return;
    const int old = m_nDPI;
    m_nDPI = dpi;
    m_lineHeights.clear();
    if (m_pWindow) {
        const QSize s = m_pWindow->size();
        // The window keeps its size relative to the new scale; 800 pixels wide at 96 dpi becomes
        // 1200 at 144.
        m_pWindow->resize(qRound(s.width() * double(dpi) / old),
                          qRound(s.height() * double(dpi) / old));
    }
    ResetDPIAssets();
}

void CPaintManagerUI::SetAllDPI(int dpi) {
    if (dpi < 48 || dpi > 480) {
        TraceF("ui: dpi %d refused", dpi);
        return;
    }
    // The shared value is set first, so managers created later also start at it.
    WindowsDPI() = dpi;
    for (CPaintManagerUI* pm : Managers()) pm->SetDPI(dpi);
}

int CPaintManagerUI::GetAllDPI() {
    return WindowsDPI();
}

void CPaintManagerUI::ResetDPIAssets() {
    // Rendered SVG images are cached per scale; fonts are made on demand from the scale.
    if (m_pRoot) {
        // Each control recomputes its scaled assets. The root is then refitted to the window and
        // relaid out.
        m_pRoot->OnDPIChanged();
        m_pRoot->FindControl([](CControlUI* c) {
            c->OnDPIChanged();
            return false;
        });
        if (m_pWindow) m_pRoot->setGeometry(QRect(QPoint(0, 0), m_pWindow->size()));
        m_pRoot->NeedUpdate();
    }
    Invalidate();
}

// --- focus, updates ---------------------------------------------------------------------

CControlUI* CPaintManagerUI::GetFocus() const {
    if (!m_pWindow) return nullptr;
    QWidget* w = m_pWindow->focusWidget();
    while (w) {
        if (auto* c = dynamic_cast<CControlUI*>(w)) return c;
        w = w->parentWidget();
    }
    return nullptr;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (!control) {
        // A null control clears focus from whichever widget in the window holds it.
        if (QWidget* w = m_pWindow ? m_pWindow->focusWidget() : nullptr) w->clearFocus();
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}

void CPaintManagerUI::ReloadText() {
    // Containers are relaid out first, then every control repaints, so changed texts show at their
    // new sizes.
    NeedUpdate();
    if (m_pRoot) {
        m_pRoot->FindControl([](CControlUI* c) {
            c->update();
            return false;
        });
    }
}

void CPaintManagerUI::NeedUpdate() {
    if (m_pRoot) {
        m_pRoot->FindControl([](CControlUI* c) {
            if (auto* box = dynamic_cast<CContainerUI*>(c)) box->Relayout();
            return false;
        });
    }
}

void CPaintManagerUI::Invalidate() {
    if (m_pWindow) m_pWindow->update();
    if (m_pRoot) m_pRoot->update();
}

// --- caption drag -----------------------------------------------------------------------

bool CPaintManagerUI::HandleCaptionPress(CControlUI* control, const QPoint& pt,
                                         const QPoint& globalPos) {
    // Only a top-level window is moved or resized, and only for a control inside it.
    if (!m_pWindow || !m_pWindow->isWindow()) return false;
    if (control->window() != m_pWindow) return false;
    const QSize size = m_pWindow->size();
    QWindow* handle = m_pWindow->windowHandle();
    const bool maximized = m_pWindow->isMaximized();
    // Size box: the window's edges resize it.
    const TInsets box = GetSizeBox();
    // Edges are checked before the caption and never while maximized. Example: with a left inset
    // of 4, a press at x = 2 resizes from the left edge; a corner yields two edges.
    if (!maximized && handle && (box.left || box.top || box.right || box.bottom)) {
        Qt::Edges edges;
        if (pt.x() < box.left) edges |= Qt::LeftEdge;
        if (pt.x() >= size.width() - box.right) edges |= Qt::RightEdge;
        if (pt.y() < box.top) edges |= Qt::TopEdge;
        if (pt.y() >= size.height() - box.bottom) edges |= Qt::BottomEdge;
        if (edges && handle->startSystemResize(edges)) return true;
    }
    const TInsets cap = GetCaptionRect();
    // cap.bottom is the caption's height from the top; 0 or less disables dragging. Example: width
    // 800 and insets {0,0,0,32} give a caption from (0,0) to (799,31).
    if (cap.bottom <= 0) return false;
    const QRect caption(QPoint(cap.left, cap.top),
                        QPoint(size.width() - cap.right - 1, cap.bottom - 1));
    // Only a press on a control reporting IsCaptionPassive inside the caption starts a move.
    if (!caption.contains(pt) || !control->IsCaptionPassive()) return false;
    if (handle && handle->startSystemMove()) return true;
    // No window manager help (offscreen, some X setups): move the window ourselves.
    m_bDragging = !maximized;
    m_ptDragStart = globalPos;
    m_ptWindowStart = m_pWindow->pos();
    return m_bDragging;
}

bool CPaintManagerUI::HandleCaptionMove(const QPoint& globalPos) {
    if (!m_bDragging || !m_pWindow) return false;
    // Example: a window started at (100,100) with the cursor at (500,20), and the cursor now at
    // (530,40), moves the window to (130,120).
    m_pWindow->move(m_ptWindowStart + (globalPos - m_ptDragStart));
    return true;
}
