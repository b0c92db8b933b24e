#include "ScanPool.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace {
bool inside(const AnalyzeCond& ac)
{
    return ac.ix >= 0 && ac.iy >= 0 && ac.ix < ac.width && ac.iy < ac.height;
}
}

ScanPool::ScanPool(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ScanPool::~ScanPool()
{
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
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    poolHooks_ = std::make_shared<const Hooks>(hooks);
    next_ = first;
    walkDone_ = false;
    handedOut_ = nextToApply_ = 0;
    handOut();
}

void ScanPool::cancel()
{
    generation_++;
    if (cancel_)
        cancel_->store(true);
    // Blocks not yet started are dropped; running ones end at their next point.
    pool_.clear();
    pool_.waitForDone();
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
            n++;
            walkDone_ = true;
            while (next_.next()) {
                if (inside(next_)) {
                    walkDone_ = false;
                    break;
                }
            }
        }
        block->count = n;
        if (hooks.handedOut)
            hooks.handedOut(*block);
        std::shared_ptr<const ScanJob> job = job_;
        std::shared_ptr<std::atomic<bool>> cancelled = cancel_;
        std::shared_ptr<const Hooks> h = poolHooks_;
        block->handedOut.store(true, std::memory_order_release);
        pool_.start([this, job, cancelled, h, block] {
            block->handedOut.load(std::memory_order_acquire);
            if (h->starting)
                h->starting(*block, *cancelled);
            job->compute(*block, *cancelled, h->spectrum);
            if (cancelled->load())
                return;
            block->computed.store(true, std::memory_order_release);
            QMetaObject::invokeMethod(
                this, [this, block] { arrived(block); }, Qt::QueuedConnection);
        });
    }
}

void ScanPool::arrived(const std::shared_ptr<ScanBlock>& block)
{
    if (!block->computed.load(std::memory_order_acquire) || !job_
        || block->generation != generation_)
        return;
    waiting_[block->index] = block;
    const int gen = generation_;
    for (auto it = waiting_.find(nextToApply_); it != waiting_.end();
         it = waiting_.find(nextToApply_)) {
        const std::shared_ptr<ScanBlock> b = it->second;
        waiting_.erase(it);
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
    handOut();
}
