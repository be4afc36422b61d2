// The main window and the sound recorder program: started with the window and again whenever
// it ends, registered whenever its name gets a new owner, told the style colour and the light
// sliders, and told goodbye at shutdown. Its records reach the first keyboard.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include "app/AuxWindows.h"
#include "app/CMainWnd.h"
#include "app/CMusicWnd.h"
#include "app/ControlNames.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/recorder/AudioRecorderLink.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "ui/CSliderUI.h"

namespace {

constexpr const char* kAudioStyleFile = "AudioFile.json";
constexpr int kRelaunchMs = 1000;

// The recorder beside the program, or what TARVIX_AUDIORECORD names ("none": no recorder).
QString RecorderProgram() {
    const QByteArray chosen = qgetenv("TARVIX_AUDIORECORD");
    if (!chosen.isEmpty()) return QString::fromLocal8Bit(chosen);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tarvix-audiorecord");
}

bool LaunchRecorder() {
    const QString program = RecorderProgram();
    if (program == QLatin1String("none")) return true;
    if (!QFileInfo(program).isExecutable()) return false;
    // Detached, no arguments, its output where ours goes.
    return QProcess::startDetached(program, {});
}

AudioStyleFile StyleFile() {
    return AudioStyleFile(ProductDataFolder() + kAudioStyleFile,
                          DefaultDataFolder() + kAudioStyleFile);
}

}  // namespace

CTarvixKeyboardDevice* CMainWnd::FirstKeyboard() const {
    for (CTarvixUSBDevice* d : m_keyboards)
        if (auto* k = dynamic_cast<CTarvixKeyboardDevice*>(d)) return k;
    return nullptr;
}

void CMainWnd::StartRecorderLink() {
    if (!m_pIpc || !m_pIpcTable || m_recorder) return;
    AudioRecorderLink::Hooks hooks;
    hooks.accept = [this] { return m_bAwake && !m_bShutDown; };
    hooks.launch = [] { return LaunchRecorder(); };
    hooks.launchFailed = [this] {
        // Said after the current step, not from inside it.
        QTimer::singleShot(0, GetHWND(), [this] {
            CMsgWnd::ShowMessage(this, QString(), QStringLiteral("Record open failed!"),
                                 m_nScaling, false, 0);
        });
    };
    hooks.spectrum = [this](const AudioBandMeter::Bands& bands) {
        if (CTarvixKeyboardDevice* k = FirstKeyboard()) k->OnAudioSpectrum(bands);
    };
    hooks.levels = [this](const std::vector<int32_t>& levels) {
        if (CTarvixKeyboardDevice* k = FirstKeyboard()) k->OnAudioLevels(levels);
    };
    // A recorder that comes later still gets the colour.
    hooks.registered = [this] { m_recorder->SendStyleColour(m_audioStyles); };
    m_recorder = std::make_unique<AudioRecorderLink>(*m_pIpc, *m_pIpcTable, std::move(hooks));
    m_audioStyles = StyleFile().Load();
    m_recorder->Start();
    m_recorder->SendStyleColour(m_audioStyles);
    // The watchdog waits for the name to change hands instead of asking every second; only a
    // recorder that could not be started is tried again each second.
    m_pIpc->WatchOwner(m_recorder->RecorderName(), [this](const QString& owner) {
        if (m_bShutDown || !m_recorder) return;
        m_recorder->OwnerChanged(owner);
        if (owner.isEmpty()) WatchRecorderSoon();
    });
    m_workers[kRecorderSlot].used = true;
}

void CMainWnd::WatchRecorderSoon() {
    QTimer::singleShot(kRelaunchMs, GetHWND(), [this] {
        if (m_bShutDown || !m_recorder) return;
        m_recorder->Watch();
        if (m_pIpc && m_pIpc->NameOwner(m_recorder->RecorderName()).isEmpty()) WatchRecorderSoon();
    });
}

void CMainWnd::RegisterWithRecorder() {
    if (m_recorder && m_recorder->Register()) m_recorder->SendStyleColour(m_audioStyles);
}

void CMainWnd::StopRecorderLink() {
    if (!m_recorder) return;
    m_recorder->Shutdown();
    Trace("AudioDaemonThreadPrc stop");
    m_workers[kRecorderSlot].used = false;
}

void CMainWnd::OpenMusicWindow() {
    // One at a time: a second click while it is open does nothing.
    if (m_bMusicOpen) return;
    m_bMusicOpen = true;
    AudioStyleSet styles = m_audioStyles;
    const bool chosen = CMusicWnd::Edit(this, m_nScaling, styles);
    m_bMusicOpen = false;
    if (!chosen) return;
    m_audioStyles = styles;
    if (m_recorder) m_recorder->SendStyleColour(m_audioStyles);
    if (!StyleFile().Save(m_audioStyles)) Trace("the sound styles could not be saved");
}

bool CMainWnd::OnRecorderSlider(TNotifyUI& msg) {
    const char* const sliders[3] = {"R_light_slider", "G_light_slider", "B_light_slider"};
    const char* const labels[3] = {"R_light_label", "G_light_label", "B_light_label"};
    const char* const prefixes[3] = {"R %1", "G %1", "B %1"};
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    for (int k = 0; k < 3; ++k) {
        if (!NameIs(name, sliders[k])) continue;
        auto* slider = static_cast<CSliderUI*>(msg.pSender->GetInterface(QStringLiteral("Slider")));
        const int value = slider ? slider->GetValue() : 0;
        // The label beside it, on the same page.
        if (CControlUI* label = m_pm.FindSubControlByName(msg.pSender->GetParent(),
                                                            QString::fromLatin1(labels[k])))
            label->SetText(QString::fromLatin1(prefixes[k]).arg(value));
        if (m_recorder) m_recorder->SendSlider(k, value);
        return true;
    }
    return false;
}
