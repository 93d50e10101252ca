/*
 * Checks moduleEntry in three cases. The CUPS module and its entry resolve with no failure text,
 * while an unknown symbol or an unknown file gives a null function and a failure naming what was
 * missing.
 */
#include "platform/Modules.h"
#include "platform/cups/CupsQueries.h"

#include <gtest/gtest.h>

namespace {

TEST(Modules, EntryOrWhichFileAndWhy)
{
    const QString cups = QString::fromLatin1(kCupsModule);
    const struct {
        QString file;
        const char* symbol;
        bool found;
        QString failureNames;
    } cases[] = {
        { cups, kCupsEntry, true, {} },
        { cups, "r3817_no_such_entry", false, QStringLiteral("r3817_no_such_entry") },
        { QStringLiteral("r3817-missing.so"), kCupsEntry, false, QStringLiteral("r3817-missing.so") },
    };
    for (const auto& c : cases) {
        const ModuleEntry entry = moduleEntry(c.file, c.symbol);
        EXPECT_EQ(entry.function != nullptr, c.found) << c.symbol;
        EXPECT_EQ(entry.failure.isEmpty(), c.found) << entry.failure.toStdString();
        // In the found case the expected name is empty, and every string contains an empty string.
        EXPECT_TRUE(entry.failure.contains(c.failureNames)) << entry.failure.toStdString();
    }
}

} // namespace
