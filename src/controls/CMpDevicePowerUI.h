#pragma once
// The power panel of a wireless device: charge level, charging state, link logo and (for the
// mousepad) the phone on its charging pad, from the device's power record.
#include <QByteArray>

#include "ui/CContainerUI.h"
#include "ui/CHorizontalLayoutUI.h"

class CMpDevicePowerUI : public CHorizontalLayoutUI {
public:
    QString GetClass() const override { return QStringLiteral("MpDevicePower"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("MpDevicePower")) return this;
        return CHorizontalLayoutUI::GetInterface(name);
    }
    void SetKind(int deviceType, int role) {
        m_nDeviceType = deviceType;
        m_nRole = role;
    }
    int GetDeviceType() const { return m_nDeviceType; }
    void ShowPowerLayout(bool show);
    // A record of up to 64 bytes; missing bytes count as 0, extra ones are ignored.
    void ShowPowerStatus(const unsigned char* record, int length);
    bool Activate() override;

private:
    int m_nDeviceType = 0;
    int m_nRole = 0;
};
