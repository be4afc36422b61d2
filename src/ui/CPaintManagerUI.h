#pragma once
// One per window: the control tree's root, finding controls by name, notifications and their
// receivers, message filters, control timers, option groups, default attributes, fonts and the
// window's scale (dots per inch).
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <map>
#include <memory>

#include "ui/TDrawInfo.h"
#include "ui/UIDefs.h"

class CControlUI;
class QTimer;
#include <QWidget>

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(QWidget* paintWindow, const QString& name = QString());
    QWidget* GetPaintWindow() const { return m_pWindow; }
    QString GetName() const { return m_sName; }
    static QList<CPaintManagerUI*> GetPaintManagers();
    static CPaintManagerUI* GetPaintManager(const QString& name);

    // Runs the interface thread's event loop until QuitMessageLoop; returns its exit code.
    static int MessageLoop();
    static void QuitMessageLoop(int code = 0);

    // Skin files: the process-wide resource folder and this window's sub-folder.
    static QString GetInstancePath();
    static QString GetResourcePath();
    static void SetResourcePath(const QString& path);
    void SetSkinFolder(const QString& folder) { m_sSkinFolder = folder; }
    QString GetSkinFolder() const { return m_sSkinFolder; }

    // The control tree.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return m_pRoot; }
    bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
    // Forgets everything that refers to a control that goes away.
    void ReapObjects(CControlUI* control);

    // Finding: the first control in tree order with the name.
    CControlUI* FindControl(const QString& name) const;
    CControlUI* FindControl(const QPoint& ptInWindow) const;
    CControlUI* FindSubControlByName(CControlUI* parent, const QString& name) const;
    CControlUI* FindSubControlByClass(CControlUI* parent, const QString& cls, int index = 0) const;
    QList<CControlUI*> FindSubControlsByClass(CControlUI* parent, const QString& cls) const;

    // Notifications.
    void SendNotify(TNotifyUI& msg, bool async = false);
    void SendNotify(CControlUI* control, const QString& type, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool async = false);
    bool AddNotifier(INotifyUI* notifier);
    bool RemoveNotifier(INotifyUI* notifier);

    // Message filters see every window message before the window does.
    bool AddMessageFilter(IMessageFilterUI* filter);
    bool RemoveMessageFilter(IMessageFilterUI* filter);
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Control timers: expiry reaches the control's DoEvent as UIEVENT_TIMER (wParam = id).
    bool SetTimer(CControlUI* control, UINT timerId, UINT elapse);
    bool KillTimer(CControlUI* control, UINT timerId);
    void KillTimer(CControlUI* control);
    void RemoveAllTimers();

    // Option groups.
    void AddOptionGroup(const QString& group, CControlUI* control);
    QList<CControlUI*> GetOptionGroup(const QString& group) const;
    void RemoveOptionGroup(const QString& group, CControlUI* control);
    void RemoveAllOptionGroups() { m_optionGroups.clear(); }

    // Width groups: labels that take the width of the widest text among them, so a column of
    // labels fits its longest text in every language and the controls beside them line up.
    void AddWidthGroup(const QString& group, CControlUI* control);
    QList<CControlUI*> GetWidthGroup(const QString& group) const;
    void RemoveWidthGroup(const QString& group, CControlUI* control);

    // Default attributes by class name, applied before a control's own.
    void AddDefaultAttributeList(const QString& cls, const QString& list);
    QString GetDefaultAttributeList(const QString& cls) const;
    void RemoveAllDefaultAttributeList() { m_defaults.clear(); }

    // Fonts by id; -1 or an unknown id gives the default font. Sizes are unscaled pixels.
    void AddFont(int id, const QString& family, int size, bool bold, bool underline, bool italic,
                 bool isDefault = false);
    QFont GetFont(int id) const;
    // The height of a line in that font, at the window's scale (kept: asked at every paint).
    int GetFontLineHeight(int id) const;
    void SetDefaultFont(const QString& family, int size, bool bold, bool underline, bool italic);
    void RemoveAllFonts();
    // Faces that cover the interface language's script (a CJK face for Chinese), tried after
    // each font's own face, in every window at once; empty for none.
    static void SetLanguageFamilies(const QStringList& families);
    static QStringList GetLanguageFamilies();
    bool HasFont(int id) const { return m_fonts.contains(id); }

    // Window properties from the skin (unscaled as given; getters scale).
    QSize GetInitSize() const;
    void SetInitSize(int cx, int cy) { m_szInitSize = QSize(cx, cy); }
    TInsets GetCaptionRect() const;
    void SetCaptionRect(const TInsets& rc) { m_rcCaption = rc; }
    TInsets GetSizeBox() const;
    void SetSizeBox(const TInsets& rc) { m_rcSizeBox = rc; }
    QSize GetRoundCorner() const;
    void SetRoundCorner(int cx, int cy) { m_szRoundCorner = QSize(cx, cy); }
    QSize GetMinInfo() const;
    void SetMinInfo(int cx, int cy) { m_szMinWindow = QSize(cx, cy); }
    QSize GetMaxInfo() const;
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = QSize(cx, cy); }
    DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(DWORD c) { m_dwDefaultFontColor = c; }
    DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(DWORD c) { m_dwDefaultDisabledColor = c; }
    DWORD GetDefaultSelectedBkColor() const { return m_dwDefaultSelectedBkColor; }
    void SetDefaultSelectedBkColor(DWORD c) { m_dwDefaultSelectedBkColor = c; }

    // Scaling: 96 is 100 %. SetDPI rescales the window, its fonts and its layout.
    int GetDPI() const { return m_nDPI; }
    double GetDPIScale() const { return m_nDPI / 96.0; }
    void SetDPI(int dpi);
    // Every window's scale, and the one windows opened later start at (an about box opened
    // from a window at 150 % opens at 150 % too).
    static void SetAllDPI(int dpi);
    // The scalings windows offer: 48 to 192 in steps of 24.
    static bool IsScalingStep(int dpi) { return dpi >= 48 && dpi <= 192 && dpi % 24 == 0; }
    static int GetAllDPI();
    // Drops what was made for the old scale (rendered images, fonts) and lays out again.
    void ResetDPIAssets();
    int Scale(int v) const;
    QSize Scale(const QSize& v) const;
    TInsets Scale(const TInsets& v) const;

    // Focus.
    CControlUI* GetFocus() const;
    void SetFocus(CControlUI* control);
    void SetFocusNeeded(CControlUI* control) { SetFocus(control); }

    // Lays out and repaints everything (after a language or scale change).
    void ReloadText();
    void NeedUpdate();
    void Invalidate();

    // Caption drag and size box, called by controls on a button press. True when the press
    // started a window move or resize and must not reach the control.
    bool HandleCaptionPress(CControlUI* control, const QPoint& ptInWindow, const QPoint& globalPos);
    bool HandleCaptionMove(const QPoint& globalPos);
    void EndCaptionDrag() { m_bDragging = false; }

private:
    struct TimerEntry;
    QPointer<QWidget> m_pWindow;
    // Lets queued work know whether the manager still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_sName;
    QString m_sSkinFolder;
    CControlUI* m_pRoot = nullptr;
    QList<INotifyUI*> m_notifiers;
    QList<IMessageFilterUI*> m_filters;
    std::map<std::pair<CControlUI*, UINT>, std::unique_ptr<QTimer>> m_timers;
    QMap<QString, QList<CControlUI*>> m_optionGroups;
    QMap<QString, QList<CControlUI*>> m_widthGroups;
    QHash<QString, QString> m_defaults;
    struct FontInfo {
        QString family;
        int size = 14;
        bool bold = false, underline = false, italic = false;
    };
    QMap<int, FontInfo> m_fonts;
    mutable QHash<int, int> m_lineHeights;
    FontInfo m_defaultFont;
    QSize m_szInitSize{0, 0};
    TInsets m_rcCaption;
    TInsets m_rcSizeBox;
    QSize m_szRoundCorner{0, 0};
    QSize m_szMinWindow{0, 0};
    QSize m_szMaxWindow{0, 0};
    DWORD m_dwDefaultFontColor = 0xFFFFFFFF;
    DWORD m_dwDefaultDisabledColor = 0xFF6B7280;
    DWORD m_dwDefaultSelectedBkColor = 0xFF0099FF;
    int m_nDPI = 96;
    bool m_bDragging = false;
    QPoint m_ptDragStart;
    QPoint m_ptWindowStart;
};
