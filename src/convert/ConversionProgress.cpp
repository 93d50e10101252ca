/*
 * Counts pages from a run's output and passes each rising count to pagesDone. tick opens the
 * window after kShowAfterMs; after that, output keeps the window's count current. stopRequested
 * reports a cancel only while the window is up. shownPages_ at -1 means no window, so the
 * destructor ends progress only if show ran.
 */
#include "convert/ConversionProgress.h"

#include "platform/Ui.h"

#include <QElapsedTimer>

#include <utility>

namespace {

qint64 steadyMilliseconds()
{
    // This is a static, started by the first call, so every instance measures from one shared
    // origin and its readings only grow.
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    return since.elapsed();
}

} // namespace

ConversionProgress::ConversionProgress(Ui* ui, QString title, std::function<void(int)> pagesDone, Clock clock)
    : ui_(ui)
    , title_(std::move(title))
    , pagesDone_(std::move(pagesDone))
    , clock_(clock ? std::move(clock) : Clock(steadyMilliseconds))
    , started_(clock_())
{
}

ConversionProgress::~ConversionProgress()
{
    if (shownPages_ >= 0)
        ui_->endProgress();
}

QString ConversionProgress::Text(int pages)
{
    return pages > 0 ? QStringLiteral("変換中… %1 ページ完了").arg(pages) : QStringLiteral("変換中…");
}

void ConversionProgress::output(const QByteArray& piece)
{
    const int before = messages_.pages();
    messages_.feed(piece);
    if (messages_.pages() == before)
        return;
    if (pagesDone_)
        pagesDone_(messages_.pages());
    if (shownPages_ >= 0)
        show();
}

void ConversionProgress::tick()
{
    if (shownPages_ < 0 && ui_ && clock_() - started_ >= kShowAfterMs)
        show();
}

bool ConversionProgress::stopRequested()
{
    return shownPages_ >= 0 && ui_->progressCancelled();
}

void ConversionProgress::show()
{
    shownPages_ = messages_.pages();
    ui_->progress(Text(shownPages_), title_);
}
