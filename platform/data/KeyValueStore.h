#pragma once
// Values kept between runs: bool and 64-bit integers by key, with a default for absent keys.
//
// SQLite in WAL mode (or with a rollback journal, see Journal) with prepared statements. Sets are kept in
// memory and written by flush() in one transaction, so a crash or kill leaves either the previous or the new
// state, never half of it. A file that is not a readable store is moved aside (renamed to
// "<file>.corrupt-<n>", kept, with its write-ahead log) and a fresh store is started, with a
// log line; so is a store whose main file is empty or missing while its write-ahead log
// holds data, since SQLite would discard that log. A write-ahead log whose header is damaged
// (a power cut while SQLite restarts its log) is what SQLite ignores too: the log alone is
// kept aside as "<file>.corrupt-<n>-wal" and the main file is opened as it stands, unless
// the main file holds no values (then everything is only in that log, and the whole store
// is kept aside as above). A stored value that is not a whole number (a hand edit) is
// present for hasKey() but reads as its default, with a log line.
// Without open() the store works in memory only (nothing is kept).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class KeyValueStore final {
public:
    static KeyValueStore& getInstance();
    // How a commit is made durable. The write-ahead log needs memory shared between the
    // file's users, which a browser's file system does not have: there the rollback journal
    // (written beside the file, deleted at commit) does the same job.
    enum class Journal { WriteAheadLog, Rollback };
    // Takes effect at the next open(); the default is the write-ahead log.
    void setJournal(Journal journal);
    // Called after every flush that wrote changes to the file (not for one with nothing to
    // write, nor for a failed one): a host whose files live in memory copies them out then.
    void setWrittenListener(std::function<void()> listener);
    // Opens (or creates) the store file; the directory is created when missing.
    // Flushes and closes a store already open. Returns false when no file could be used
    // (getOpenError() says why); the store then works in memory. A file that cannot be
    // written (read-only), or that another process has open (an exclusive lock on
    // "<file>.lock" for as long as the store is open), is not used.
    bool open(const std::string& path);
    const std::string& getOpenError() const;
    // Flushes first; false when changes could not be written (they are lost now).
    bool close();
    bool isOpen() const;
    const std::string& getPath() const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // A stored value beyond int's range reads as the nearest int.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, int64_t value);
    bool hasKey(const std::string& key);
    // Every key holding a whole number that starts with `prefix`, in key order.
    std::vector<std::string> keysStartingWith(const std::string& prefix) const;
    void deleteValueForKey(const std::string& key);
    // Writes every change since the last flush in one durable transaction. On failure (a
    // full disk) the changes stay pending for the next flush; the first failure in a row is
    // logged.
    bool flush();
    // Changes a flush has not yet written to the open file.
    bool hasUnsavedChanges() const;

private:
    KeyValueStore();
    ~KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
