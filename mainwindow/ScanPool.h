#pragma once
// The threads a two-dimensional scan is computed on. The scan's points are cut into
// blocks in walk order; each block runs on the pool, and its answers come back to the
// GUI thread in one queued call. Blocks are handed to the application callback strictly
// in walk order, and at most about twice as many blocks as threads are out at a time.
// cancel() stops the blocks between points and returns once none runs any more; no block
// of a cancelled scan reaches the callback.
#include <QObject>
#include <QThreadPool>
#include <QRunnable>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "AnalyzeCond.h"
#include "ScanBlock.h"
#include "ScanJob.h"

class ScanPool : public QObject
{
    Q_OBJECT
public:
    explicit ScanPool(QObject* parent = nullptr);
    ~ScanPool() override;

    // Threads of the pool; the default is QThread::idealThreadCount().
    int threadCount() const;
    void setThreadCount(int n);
    // Points per block (at least 1).
    int blockPoints = 256;

    // Seen by tests and benchmarks; none is set in the program.
    struct Hooks {
        // GUI thread: a block is handed to the pool.
        std::function<void(const ScanBlock& block)> handedOut;
        // Pool thread, before the block's first point: may hold the block, as long as it
        // lets go once `cancelled` is set.
        std::function<void(const ScanBlock& block, const std::atomic<bool>& cancelled)>
            starting;
        // Pool thread: each point's spectrum.
        ScanJob::SpectrumHook spectrum;
        // GUI thread: a block has been applied (the scan may have ended with it).
        std::function<void(const ScanBlock& block)> applied;
    } hooks;

    // Starts the blocks of a scan whose first point, inside the image, is `first`;
    // apply gets every block in walk order on the GUI thread. A scan still running is
    // cancelled first.
    void start(std::shared_ptr<const ScanJob> job, const AnalyzeCond& first,
               std::function<void(const ScanBlock&)> apply);
    // Cancels the running scan's blocks and waits until none runs.
    void cancel();
    bool running() const { return job_ != nullptr; }
    // Blocks handed out and not yet applied.
    int outstanding() const { return handedOut_ - nextToApply_; }

private:
    // A block with what its thread needs, handed over through the queues below.
    struct Task {
        std::shared_ptr<const ScanJob> job;
        std::shared_ptr<const std::atomic<bool>> cancelled;
        std::shared_ptr<const Hooks> hooks;
        std::shared_ptr<ScanBlock> block;
    };
    // Started once per block; takes the oldest task. Made before any pool thread, and
    // never changed, so that every thread may run it.
    class Runner : public QRunnable
    {
    public:
        explicit Runner(ScanPool* p) : pool(p) { setAutoDelete(false); }
        void run() override { pool->runOne(); }
        ScanPool* const pool;
    };

    void handOut();
    void runOne();
    Q_INVOKABLE void drain();

    Runner runner_{this};
    std::mutex mutex_;            // guards the two queues
    std::deque<Task> tasks_;      // handed out, not yet taken by a thread
    std::deque<std::shared_ptr<ScanBlock>> computed_;  // not yet taken by the GUI thread
    QThreadPool pool_;
    std::shared_ptr<const ScanJob> job_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<const Hooks> poolHooks_;  // the pool threads' copy, taken at the start
    std::function<void(const ScanBlock&)> apply_;
    int generation_ = 0;
    AnalyzeCond next_;       // first point of the next block to hand out
    bool walkDone_ = true;
    int handedOut_ = 0, nextToApply_ = 0;
    std::map<int, std::shared_ptr<ScanBlock>> waiting_;  // arrived ahead of their turn
};
