#pragma once
// The entries files of a list of countries read and judged on a few worker
// threads, ahead of a caller that takes them one by one in list order (the
// export writes a country's table while the next files are being read). At
// most a few countries are read ahead of the one taken last, so a long list
// does not pile up in memory.
#include "larkvale/model/CountryRecords.h"

#include <QStringList>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lv {

template <class R>
class EntriesAhead {
public:
    // One country's file and the indexes of its entries (valid records
    // whose Year is not 0), in file order; every damaged record left out.
    struct Country {
        CountryRecords<R> file;
        std::vector<qsizetype> entries;
    };

    explicit EntriesAhead(const QStringList &countries) : countries_(countries), slots_(size_t(countries.size()))
    {
        const int threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, MaxThreads);
        for (int t = 0; t < threads && t < countries.size(); ++t)
            workers_.emplace_back([this] { work(); });
    }
    ~EntriesAhead()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread &w : workers_)
            w.join();
    }
    EntriesAhead(const EntriesAhead &) = delete;
    EntriesAhead &operator=(const EntriesAhead &) = delete;

    // Country i of the list, once it has been read (each is taken once).
    Country take(qsizetype i)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slots_[size_t(i)].ready; });
        Country c = std::move(slots_[size_t(i)].country);
        taken_ = std::max(taken_, i + 1);
        lock.unlock();
        changed_.notify_all();
        return c;
    }

private:
    static constexpr int MaxThreads = 3;
    static constexpr qsizetype MaxAhead = 12;

    void work()
    {
        for (;;) {
            qsizetype i = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= countries_.size() || next_ < taken_ + MaxAhead; });
                if (stop_ || next_ >= countries_.size())
                    return;
                i = next_++;
            }
            Country c{CountryRecords<R>::read(countries_[i]), {}};
            c.entries.reserve(size_t(c.file.count()));
            c.file.forEachEntry([&c](int number, const R &) { c.entries.push_back(number - 1); });
            {
                const std::lock_guard lock(mutex_);
                slots_[size_t(i)] = {std::move(c), true};
            }
            changed_.notify_all();
        }
    }

    struct Slot {
        Country country;
        bool ready = false;
    };
    const QStringList countries_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    qsizetype next_ = 0;
    qsizetype taken_ = 0;
    bool stop_ = false;
};

} // namespace lv
