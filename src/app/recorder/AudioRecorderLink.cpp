/*
 * Links the main window to the sound recorder program over the bus. The constructor hands records
 * 1 and 2 to TakeRecord; Start and Watch launch the program through the hooks; Register and
 * OwnerChanged find the owner of the recorder's name and send it the registration commands;
 * SendStyleColour, SendSlider and Shutdown push data or commands to it. m_recorder holds the owner
 * found last and gates every Command, and m_failureShown keeps a failed launch from being reported
 * twice in a row.
 */
#include "app/recorder/AudioRecorderLink.h"

#include <span>

#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"

namespace {

// The user data folder's name followed by "AUDIORECORD"; RecorderName turns this title into the
// bus name whose owner is looked up.
QString RecorderTitle() {
    return QString::fromUtf8(kUserDataFolderName.data(),
                             static_cast<int>(kUserDataFolderName.size())) +
           QStringLiteral("AUDIORECORD");
}

// Largest record taken: a whole frame.
constexpr int kMaxRecordBytes = static_cast<int>(kAudioFrameValues * 4);

}  // namespace

AudioRecorderLink::AudioRecorderLink(IpcConnection& bus, IpcHandlerTable& table, Hooks hooks)
    : m_bus(bus), m_hooks(std::move(hooks)) {
    // Both record ids are accepted up to twice kMaxRecordBytes; longer ones never reach
    // TakeRecord.
    for (uint64_t id : {uint64_t{1}, uint64_t{2}})
        table.OnCopyDataUpTo(id, kMaxRecordBytes * 2,
                             [this](const IpcCopyData& r) { return TakeRecord(r); });
}

QString AudioRecorderLink::RecorderName() const { return ipc::WindowBusName(RecorderTitle()); }

void AudioRecorderLink::Start() {
    // Unlike Watch, a successful launch here leaves m_failureShown as it is.
    if (m_hooks.launch && m_hooks.launch()) return;
    Trace("Record open failed!");
    if (!m_failureShown && m_hooks.launchFailed) m_hooks.launchFailed();
    m_failureShown = true;
}

void AudioRecorderLink::Watch() {
    // A name with an owner means the recorder is running, so nothing is launched.
    if (!m_bus.NameOwner(RecorderName()).isEmpty()) return;
    if (m_hooks.launch && m_hooks.launch()) {
        // Clearing the flag lets the next failed launch be reported again.
        m_failureShown = false;
        return;
    }
    Trace("Record open failed!");
    if (!m_failureShown && m_hooks.launchFailed) m_hooks.launchFailed();
    m_failureShown = true;
}

void AudioRecorderLink::Command(int64_t command, int64_t value) {
    // With no known owner the command is dropped, so commands sent before Register finds the
    // recorder, or after it left, go nowhere.
    if (m_recorder.isEmpty()) return;
    // Never waits: a recorder that hangs cannot hold the interface thread.
    m_bus.SendAsync(m_recorder, QString::fromLatin1(kRecorderMessageName), command, value, {});
}

bool AudioRecorderLink::Register() {
    // The owner is looked up afresh before the three commands go out, in the order 0, 3, 1.
    m_recorder = m_bus.NameOwner(RecorderName());
    if (m_recorder.isEmpty()) return false;
    Command(0, 0);
    Command(3, 0);
    Command(1, 0);
    ++m_registrations;
    return true;
}

void AudioRecorderLink::OwnerChanged(const QString& owner) {
    // An empty owner means the recorder left; clearing m_recorder makes Command drop everything
    // until a new one registers.
    if (owner.isEmpty()) {
        m_recorder.clear();
        return;
    }
    // A notice naming the owner already held registers nothing, and the registered hook runs only
    // when Register found an owner.
    if (owner != m_recorder && Register() && m_hooks.registered) m_hooks.registered();
}

void AudioRecorderLink::Shutdown() {
    // Flush pushes out the queued asynchronous commands before the window goes away.
    m_recorder = m_bus.NameOwner(RecorderName());
    Command(2, 0);
    Command(4, 0);
    Command(5, 0);
    m_bus.Flush();
}

void AudioRecorderLink::SendStyleColour(const AudioStyleSet& styles) {
    if (m_recorder.isEmpty()) m_recorder = m_bus.NameOwner(RecorderName());
    if (m_recorder.isEmpty()) return;
    const auto record = AudioStyleColourRecord(styles);
    m_bus.CopyDataAsync(m_recorder, 10,
                        QByteArray(reinterpret_cast<const char*>(record.data()),
                                   static_cast<int>(record.size())),
                        {});
    Trace("2222222222");
}

void AudioRecorderLink::SendSlider(int component, int value) {
    // Components outside 0-2 are ignored; component 1, for example, goes out as command 7.
    if (component < 0 || component > 2) return;
    if (m_recorder.isEmpty()) m_recorder = m_bus.NameOwner(RecorderName());
    Command(6 + component, value);
}

bool AudioRecorderLink::TakeRecord(const IpcCopyData& record) {
    // A missing accept hook lets every record through; a false answer refuses the record.
    if (m_hooks.accept && !m_hooks.accept()) return false;
    const auto bytes = std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(record.data.constData()),
        static_cast<size_t>(record.data.size()));
    const std::optional<RecorderRecord> parsed = ParseRecorderRecord(record.id, bytes);
    if (!parsed) return false;
    // Records of kind 1 go through m_meter, and the spectrum hook runs only when TakeFrame reports
    // bands; other kinds go straight to the levels hook.
    if (parsed->kind == 1) {
        AudioBandMeter::Bands bands{};
        if (m_meter.TakeFrame(parsed->values, bands) && m_hooks.spectrum) m_hooks.spectrum(bands);
    } else if (m_hooks.levels) {
        m_hooks.levels(parsed->values);
    }
    return true;
}
