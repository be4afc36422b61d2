#pragma once
// The headset's profile: the shared light sections plus its audio settings and equaliser
// tables (ten bands per row).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "profile/CBasicProfiledata.h"

class CHs6533Profiledata : public CBasicProfiledata {
public:
    // "MagicEnable", "MagicType", "EqType", "CustomEqSeletIndex", "MicInSelect",
    // "MicInValue", "MicMoniterSelect", "MicMoniterValue".
    using SystemSetStages = std::array<int32_t, 8>;
    using EqRow = std::array<int32_t, 10>;

    SystemSetStages GetSystemSetStages();
    void SetSystemSetStages(const SystemSetStages& values);

    // The built-in row of equaliser type t: row t for 1 to 12, row 1 for 0 and anything above
    // 13 (as unsigned); type 13 has no row (empty result, writes ignored). A missing row is
    // written as zeros into the profile and read as zeros.
    std::vector<int32_t> GetEqValues(int eqType);
    void SetEqValues(int eqType, const EqRow& values);

    std::vector<std::string> GetCustomEqNames();
    void SetCustomEqNames(const std::vector<std::string>& names);
    // Custom equaliser k, with the same fill rule; k outside 0..255 reads as zeros.
    std::vector<int32_t> GetCustomEqValues(int k);
    void SetCustomEqValues(int k, const EqRow& values);

    // Every custom equaliser at once, names and band rows together (entry k of each is preset
    // k), so a deletion keeps them paired.
    void SetCustomEqTable(const std::vector<std::string>& names, const std::vector<EqRow>& rows);

    // The row of "EQHzValueInfo" an equaliser type uses, or -1 for none.
    static int EqRowOfType(int eqType);

private:
    std::vector<int32_t> ReadRow(const char* table, Json::ArrayIndex row);
    void WriteRow(const char* table, Json::ArrayIndex row, const EqRow& values);

    SystemSetStages systemSetStages_{};
};
