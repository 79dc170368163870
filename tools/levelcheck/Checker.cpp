#include "tools/levelcheck/Checker.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tools/levelcheck/Players.h"

namespace levelcheck {

namespace {

struct Job {
    int index;
    int level;
    std::string player;
    uint64_t seed;
};

// A job's index is its position in the list. With 3 players and 20 plays, the second level's first
// job has index 60.
std::vector<Job> jobsOf(const CheckPlan& plan) {
    std::vector<Job> jobs;
    for (int level : plan.levels)
        for (const std::string& player : plan.players)
            for (int k = 0; k < plan.plays; ++k)
                jobs.push_back(
                    {static_cast<int>(jobs.size()), level, player, plan.seed + static_cast<uint64_t>(k)});
    return jobs;
}

std::string encode(int index, const PlayResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%d %d %llu %d %d %d %d %d %d %.3f %.6f %d %d %d %d %d %d %d %d\n",
                  index, r.level, static_cast<unsigned long long>(r.seed), r.won, r.stuck, r.stepsLeft,
                  r.score, r.stars, r.moves, r.gameSeconds, r.wallSeconds, r.itemUses[0], r.itemUses[1],
                  r.itemUses[2], r.itemUses[3], r.itemUses[4], r.metTargets, r.untappedSteps, r.startSteps);
    return line;
}

bool decode(const std::string& line, int& index, PlayResult& r) {
    unsigned long long seed = 0;
    int won = 0, stuck = 0, met = 0;
    if (std::sscanf(line.c_str(), "%d %d %llu %d %d %d %d %d %d %lf %lf %d %d %d %d %d %d %d %d", &index,
                    &r.level, &seed, &won, &stuck, &r.stepsLeft, &r.score, &r.stars, &r.moves, &r.gameSeconds,
                    &r.wallSeconds, &r.itemUses[0], &r.itemUses[1], &r.itemUses[2], &r.itemUses[3],
                    &r.itemUses[4], &met, &r.untappedSteps, &r.startSteps) != 19)
        return false;
    r.seed = seed;
    r.won = won != 0;
    r.stuck = stuck != 0;
    r.metTargets = met != 0;
    return true;
}

// Each job gets a new player object, so nothing stored in it carries over from one play to the
// next.
PlayResult play(const Job& job, const CheckPlan& plan) {
    std::unique_ptr<Player> player = makePlayer(job.player);
    return playLevel(job.level, *player, job.seed, plan.play);
}

// A pipe may accept only part of the text, so this loops until all is written. On an error other
// than an interruption it stops, and the parent later finds the job missing.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::vector<PlayResult> runPlays(const CheckPlan& plan, const std::function<void(int, int)>& progress) {
    const std::vector<Job> jobs = jobsOf(plan);
    std::vector<PlayResult> results(jobs.size());
    const int total = static_cast<int>(jobs.size());
    // An empty plan also gives one worker, and so takes the path without forking.
    int workers = std::max(1, std::min(plan.jobs, total));
    if (workers == 1) {
        for (const Job& job : jobs) {
            results[job.index] = play(job, plan);
            if (progress) progress(job.index + 1, total);
        }
        return results;
    }
    // Output still buffered at the fork would be copied into each child and printed again when
    // that child flushes.
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    std::vector<int> fds;
    for (int w = 0; w < workers; ++w) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) break;
        pid_t pid = fork();
        if (pid < 0) {
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            break;
        }
        if (pid == 0) {
            close(pipeEnds[0]);
            // These are the read ends of earlier workers' pipes, inherited through the fork; held
            // open here, they would hide from those workers that the parent had stopped reading.
            for (int fd : fds) close(fd);
            // Jobs are dealt out in turn: of 8 jobs and 3 workers, worker 1 plays 1, 4 and 7. The
            // loop over unfinished jobs below relies on this same rule. Each result is sent as
            // soon as it is known, so a worker that dies loses only what it had not yet sent.
            for (size_t i = static_cast<size_t>(w); i < jobs.size(); i += static_cast<size_t>(workers))
                writeAll(pipeEnds[1], encode(jobs[i].index, play(jobs[i], plan)));
            close(pipeEnds[1]);
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors inherited from the parent; it
            // does not flush stdio either, hence the call before it.
            _exit(0);
        }
        // The parent has to drop its write end, or the read would never report end of file and the
        // loop below would not finish.
        close(pipeEnds[1]);
        pids.push_back(pid);
        fds.push_back(pipeEnds[0]);
    }
    // The jobs of workers that could not start are played here, after the others.
    const int started = static_cast<int>(pids.size());
    std::vector<bool> got(jobs.size(), false);
    int done = 0;
    // A read can end in the middle of a line, so each worker's unfinished text waits here for the
    // rest.
    std::vector<std::string> pending(fds.size());
    std::vector<bool> openFd(fds.size(), true);
    int openCount = static_cast<int>(fds.size());
    while (openCount > 0) {
        std::vector<pollfd> polls;
        // Maps a position in polls back to its worker, as closed pipes are left out of the list.
        std::vector<size_t> which;
        for (size_t i = 0; i < fds.size(); ++i)
            if (openFd[i]) polls.push_back({fds[i], POLLIN, 0}), which.push_back(i);
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t p = 0; p < polls.size(); ++p) {
            // A closed pipe may report only POLLHUP, and it still has to be read to reach the end
            // of file.
            if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = which[p];
            char buffer[4096];
            ssize_t n = read(fds[i], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                openFd[i] = false;
                --openCount;
                close(fds[i]);
                continue;
            }
            pending[i].append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending[i].find('\n')) != std::string::npos) {
                int index = -1;
                PlayResult r;
                // The range check protects the array access, and the first result for a job wins,
                // so done counts each job once.
                if (decode(pending[i].substr(0, end), index, r) && index >= 0 && index < total &&
                    !got[index]) {
                    results[index] = r;
                    got[index] = true;
                    if (progress) progress(++done, total);
                }
                pending[i].erase(0, end + 1);
            }
        }
    }
    // Workers are reaped after their pipes are drained, since one blocked on a full pipe could not
    // exit.
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    // A worker that died (or never started) leaves its jobs: they are played here.
    for (const Job& job : jobs) {
        if (got[job.index]) continue;
        // The remainder names the worker the job was dealt to, by the planned number rather than
        // the started one. With 4 planned and 2 started, job 6 belongs to worker 2 and is played
        // here, while a missing job 5 belongs to worker 1 and is marked stuck.
        if (job.index % workers < started) {
            // Its worker ended early: the play is reported as stuck rather than tried again, since
            // whatever ended that process would end this one too.
            results[job.index].level = job.level;
            results[job.index].seed = job.seed;
            results[job.index].stuck = true;
        } else {
            results[job.index] = play(job, plan);
        }
        if (progress) progress(++done, total);
    }
    return results;
}

// Takes a copy because it sorts. For 20 values and q 0.85 the rank is 17, so the result is
// values[16]; q 0 is raised to rank 1, the smallest value.
int quantile(std::vector<int> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

std::vector<LevelStats> summarise(const CheckPlan& plan, const std::vector<PlayResult>& results) {
    std::vector<LevelStats> out;
    size_t i = 0;
    for (int level : plan.levels) {
        for (const std::string& player : plan.players) {
            LevelStats s;
            s.level = level;
            s.player = player;
            std::vector<int> scores, winScores, winMoves;
            double steps = 0;
            for (int k = 0; k < plan.plays && i < results.size(); ++k, ++i) {
                const PlayResult& r = results[i];
                ++s.plays;
                scores.push_back(r.score);
                s.gameSeconds += r.gameSeconds;
                s.wallSeconds += r.wallSeconds;
                if (r.stuck) s.stuckSeeds.push_back(r.seed);
                if (r.stuck && r.metTargets) s.stuckWonSeeds.push_back(r.seed);
                if (r.metTargets) ++s.metTargets;
                if (r.untappedSteps != 0) s.untappedSteps.emplace_back(r.seed, r.untappedSteps);
                for (int item = 0; item < 5; ++item) s.itemUses[item] += r.itemUses[item];
                s.steps = std::max(s.steps, r.startSteps);
                if (r.won) {
                    ++s.wins;
                    winMoves.push_back(r.moves);
                    if (r.moves <= 2) ++s.quickWins;
                    steps += r.stepsLeft;
                    winScores.push_back(r.score);
                }
                ++s.starShare[std::clamp(r.stars, 0, 3)];
            }
            s.winRate = s.plays ? static_cast<double>(s.wins) / s.plays : 0;
            s.meanStepsLeft = s.wins ? steps / s.wins : 0;
            s.scoreP20 = quantile(scores, 0.2);
            s.scoreP50 = quantile(scores, 0.5);
            s.scoreP85 = quantile(scores, 0.85);
            s.winLowest = quantile(winScores, 0);
            s.winP20 = quantile(winScores, 0.2);
            s.winP50 = quantile(winScores, 0.5);
            s.winP85 = quantile(winScores, 0.85);
            s.winMovesP50 = quantile(winMoves, 0.5);
            out.push_back(s);
        }
    }
    return out;
}

}  // namespace levelcheck
