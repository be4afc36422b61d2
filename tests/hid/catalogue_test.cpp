/*
 * Checks the device catalogue's fixed tables: lookups by vendor, product, type and role return the
 * first matching row index or -1, and partnered rows point back at each other with the same role
 * and device kind, exactly one of the two being a receiver type.
 */
#include <gtest/gtest.h>

#include "device/DeviceCatalogue.h"

TEST(DeviceCatalogue, LookupsFindTheFirstMatchingRow) {
    EXPECT_EQ(FindInterfaceRow(0x320F, 0x50C0, 1, kRoleCommand), 0);
    EXPECT_EQ(FindInterfaceRow(0x320F, 0x50C1, 9, kRoleInput), 3);
    EXPECT_EQ(FindInterfaceRow(0x0C76, 0x1630, 7, kRoleCommand), 10);
    EXPECT_EQ(FindInterfaceRow(0x320F, 0x50C0, 9, kRoleCommand), -1);  // wrong type
    EXPECT_EQ(FindDeviceKindRow(0x320F, 0x7070, 2, 0), 0);
    EXPECT_EQ(FindDeviceKindRow(0x0C76, 0x1630, 7, 0), 3);
    EXPECT_EQ(FindDeviceKindRow(0x320F, 0x221D, 6, 0), -1);  // receivers map to their partner first
    EXPECT_STREQ(DeviceKindTable()[1].deviceName, "keyboard");
    EXPECT_EQ(DevicePageTable()[1].keyCount, 170);
}

TEST(DeviceCatalogue, PartnersPointBackAtEachOtherWithTheSameRole) {
    const auto& rows = InterfaceCatalogue();
    // The row count is pinned, so adding a row means updating this test.
    ASSERT_EQ(rows.size(), 11u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        if (!rows[i].hasPartner) continue;
        const auto& partner = rows[rows[i].partner];
        // Each partner must name this row back, so partner indices are symmetric.
        EXPECT_EQ(partner.partner, i);
        EXPECT_EQ(partner.role, rows[i].role);
        EXPECT_EQ(KindOfDeviceType(partner.deviceType), KindOfDeviceType(rows[i].deviceType));
        EXPECT_NE(IsReceiverType(partner.deviceType), IsReceiverType(rows[i].deviceType));
    }
    EXPECT_EQ(rows[10].collection, 0);  // the headset's path carries no "&col"
}
