/*
 * Runs a scan's blocks on a thread pool and applies their results in walk order. handOut() cuts
 * the walk into blocks and queues them, runOne() computes one on a pool thread, and drain()
 * applies finished blocks on the object's own thread and then hands out more. The mutex covers the
 * two queues; the remaining scan state belongs to the object's thread. A generation number tells
 * blocks of an ended scan from current ones.
 */
#include "ScanPool.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

ScanPool::ScanPool(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ScanPool::~ScanPool()
{
    // Pool threads use this object's queues, so they must be finished before its members go.
    cancel();
}

int ScanPool::threadCount() const
{
    return pool_.maxThreadCount();
}

void ScanPool::setThreadCount(int n)
{
    pool_.setMaxThreadCount(std::max(1, n));
}

void ScanPool::start(std::shared_ptr<const ScanJob> job, const AnalyzeCond& first,
                     std::function<void(const ScanBlock&)> apply)
{
    cancel();
    job_ = std::move(job);
    apply_ = std::move(apply);
    // A new flag for each scan; tasks hold their own reference to the one they started with.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    poolHooks_ = std::make_shared<const Hooks>(hooks);
    next_ = first;
    walkDone_ = false;
    handedOut_ = nextToApply_ = 0;
    handOut();
}

void ScanPool::cancel()
{
    // A new generation makes a drain() that is under way stop after its callback returns.
    generation_++;
    if (cancel_)
        cancel_->store(true);
    // Blocks not yet started are dropped; running ones end at their next point.
    pool_.clear();
    pool_.waitForDone();
    {
        // Also what the threads did last comes before what follows here.
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.clear();
        computed_.clear();
    }
    job_.reset();
    poolHooks_.reset();
    apply_ = nullptr;
    cancel_.reset();
    waiting_.clear();
    walkDone_ = true;
    handedOut_ = nextToApply_ = 0;
}

void ScanPool::handOut()
{
    // With 4 threads, 8 blocks may be out: enough to keep the threads busy while results wait to
    // be applied.
    const int limit = 2 * std::max(1, pool_.maxThreadCount());
    const int perBlock = std::max(1, blockPoints);
    while (!walkDone_ && outstanding() < limit) {
        auto block = std::make_shared<ScanBlock>();
        block->generation = generation_;
        block->index = handedOut_++;
        block->start = next_;
        int n = 0;
        // Cut in walk order: the next point inside the image starts the next block.
        while (n < perBlock && !walkDone_) {
            // next_ is already known to be inside the image, so it counts at once. The walk is
            // taken as finished until another inside point turns up. 600 points in blocks of 256
            // give 256, 256 and 88.
            n++;
            walkDone_ = true;
            while (next_.next()) {
                if (next_.insideImage()) {
                    walkDone_ = false;
                    break;
                }
            }
        }
        block->count = n;
        if (hooks.handedOut)
            hooks.handedOut(*block);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Queued before the pool is started, so that the run finds its task. The block is
            // moved away and must not be used here afterwards.
            tasks_.push_back({job_, cancel_, poolHooks_, std::move(block)});
        }
        pool_.start(&runner_);
    }
}

void ScanPool::runOne()
{
    Task t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty())
            return;
        t = std::move(tasks_.front());
        tasks_.pop_front();
    }
    if (t.hooks->starting)
        t.hooks->starting(*t.block, *t.cancelled);
    t.job->compute(*t.block, *t.cancelled, t.hooks->spectrum);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A cancelled block may be incomplete, so it is dropped here and not passed on.
        if (t.cancelled->load())
            return;
        computed_.push_back(std::move(t.block));
    }
    // One call per block; a call finds every block computed by then.
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void ScanPool::drain()
{
    std::deque<std::shared_ptr<ScanBlock>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short: no callback runs while the mutex is held.
        ready.swap(computed_);
    }
    const int gen = generation_;
    for (const std::shared_ptr<ScanBlock>& block : ready) {
        if (job_ && block->generation == generation_)
            waiting_[block->index] = block;
    }
    // If blocks 1 and 2 arrive before block 0, they wait here, and all three are applied once
    // block 0 is in.
    for (auto it = waiting_.find(nextToApply_); it != waiting_.end();
         it = waiting_.find(nextToApply_)) {
        const std::shared_ptr<ScanBlock> b = it->second;
        waiting_.erase(it);
        // Counted before the callback, which may restart the scan and reset these counters.
        nextToApply_++;
        // A copy: the callback may end the scan, which drops apply_.
        const std::function<void(const ScanBlock&)> apply = apply_;
        apply(*b);
        if (hooks.applied)
            hooks.applied(*b);
        // The callback may have ended, stopped or restarted the scan.
        if (gen != generation_)
            return;
    }
    // Refills the places just freed. After the last block this does nothing, and running() stays
    // true until cancel() is called.
    handOut();
}
