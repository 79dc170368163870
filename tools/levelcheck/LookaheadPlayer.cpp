// The look-ahead player: every legal tap (and item use, when it holds items) tried on a model of
// the board, each followed by a few short continuations, and the move with the best mean outcome
// kept. A level it cannot win often is hard for any player.
#include <algorithm>
#include <random>

#include "tools/levelcheck/BoardModel.h"
#include "tools/levelcheck/Players.h"

namespace levelcheck {

namespace {

constexpr int kContinuations = 6;  // per move
constexpr int kDepth = 3;          // taps after the move in each continuation
// The item uses worth trying, best rated first: the rest are the same use on another cell.
constexpr size_t kItemUsesTried = 6;
// An item costs no step but is gone: used early only when it beats a tap by this much.
constexpr double kItemCost = 2.0;
// A continuation that meets the targets outranks every one that does not, the sooner the better.
constexpr double kMetWorth = 1000;

class LookaheadPlayer final : public Player {
public:
    const char* name() const override { return "lookahead"; }

    Move choose(const BoardView& board) override {
        const BoardModel start(board);
        std::vector<Move> moves;
        start.taps(moves);
        const size_t taps = moves.size();
        if (std::any_of(std::begin(board.items), std::end(board.items), [](int n) { return n > 0; })) {
            std::vector<Candidate> uses = itemCandidates(board);
            std::stable_sort(uses.begin(), uses.end(),
                             [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
            for (size_t i = 0; i < uses.size() && i < kItemUsesTried; ++i) moves.push_back(uses[i].move);
        }
        if (moves.empty()) return {};
        // Every move meets the same continuations' random draws: the comparison is of the moves.
        const uint64_t draw = m_random();
        const Move* best = nullptr;
        double bestValue = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            double sum = 0;
            for (int k = 0; k < kContinuations; ++k) {
                std::mt19937_64 random(draw + static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull);
                sum += outcome(start, moves[i], random);
            }
            double value = sum / kContinuations;
            if (i >= taps && board.stepsLeft > kPlannerItemEndSteps) value -= kItemCost;
            value += std::uniform_real_distribution<double>(0, 1e-3)(m_random);
            if (!best || value > bestValue) best = &moves[i], bestValue = value;
        }
        return *best;
    }

private:
    static double outcome(const BoardModel& start, const Move& move, std::mt19937_64& random) {
        BoardModel model = start;
        if (!model.play(move, random)) return -1e9;
        for (int d = 0; d < kDepth && !model.met() && model.stepsLeft() > 0; ++d) {
            const Move next = model.rolloutTap(random);
            if (!next.valid() || !model.play(next, random)) break;
        }
        if (model.met()) return kMetWorth + model.stepsLeft() - model.tapsPlayed();
        return -model.remaining();
    }
};

}  // namespace

std::unique_ptr<Player> makeLookaheadPlayer() { return std::make_unique<LookaheadPlayer>(); }

}  // namespace levelcheck
