#pragma once
// The main window's side of the sound recorder program: starts it, starts it again when it
// ends, registers with it whenever its name gets a new owner, tells it the style colour and
// the light sliders, says goodbye at shutdown, and turns the records it sends into the
// keyboard's band levels. No widgets: the window gives it a bus, a table to answer on, and
// what to do with the results.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "keyboard/light/AudioBandMeter.h"
#include "platform/ipc/IpcConnection.h"
#include "profile/AudioStyleSet.h"

class AudioRecorderLink {
public:
    struct Hooks {
        std::function<bool()> accept;                 // records pass only while it says so
        std::function<bool()> launch;                 // starts the program; false: it could not
        std::function<void()> launchFailed;           // says "Record open failed!"
        std::function<void(const AudioBandMeter::Bands&)> spectrum;  // every third frame
        std::function<void(const std::vector<int32_t>&)> levels;
        std::function<void()> registered;             // a new recorder was registered
    };

    // Serves the records 1 and 2 in `table` (the window's table on `bus`).
    AudioRecorderLink(IpcConnection& bus, IpcHandlerTable& table, Hooks hooks);

    // Start-up: launch the recorder.
    void Start();
    // The watchdog's look: no owner of the recorder's name → launch it. A failed launch is
    // reported once, and again only after a launch has worked.
    void Watch();
    // Registration (0, 3, 1) when the recorder is there; true when it was found.
    bool Register();
    // Shutdown (2, 4, 5) when the recorder is there.
    void Shutdown();
    // The name's owner changed: a new recorder is registered at once.
    void OwnerChanged(const QString& owner);

    // The current style's colour (record 10); nothing when no recorder is found.
    void SendStyleColour(const AudioStyleSet& styles);
    // A light slider: component 0-2 (red, green, blue) as command 6, 7 or 8.
    void SendSlider(int component, int value);

    QString RecorderName() const;
    const QString& Recorder() const { return m_recorder; }
    int Registrations() const { return m_registrations; }

private:
    bool TakeRecord(const IpcCopyData& record);
    void Command(int64_t command, int64_t value);

    IpcConnection& m_bus;
    Hooks m_hooks;
    AudioBandMeter m_meter;
    QString m_recorder;  // the owner found last
    bool m_failureShown = false;
    int m_registrations = 0;
};
