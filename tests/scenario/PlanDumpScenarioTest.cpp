// --dump-plans through the binary: the plans the enemies ask for, as they ask
// for them, read back whole, the same every run, and without a trace on the
// game (its dump is the same with the flag as without).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/PlanFixture.h"
#include "game/enemies/PathFinding.h"
#include "tests/app/GameRun.h"

using steel_test::GameRun;
using steel_test::slurp;

TEST(PlanDumpScenario, WritesTheEnemiesPlansAndChangesNothingElse) {
    GameRun run;
    const std::string flags = "--seed 2 --world 4 --level 32 --until 30 --autoplay hard";
    ASSERT_EQ(run(flags + " --dump plain.jsonl").status, 0);
    ASSERT_EQ(run(flags + " --dump with.jsonl --dump-plans a.txt").status, 0);
    ASSERT_EQ(run(flags + " --dump-plans b.txt").status, 0);
    EXPECT_EQ(slurp(run.dir / "plain.jsonl"), slurp(run.dir / "with.jsonl"));
    const std::string a = slurp(run.dir / "a.txt");
    EXPECT_EQ(a, slurp(run.dir / "b.txt"));

    std::vector<bench::GamePlan> plans;
    std::string error;
    ASSERT_TRUE(bench::readPlans((run.dir / "a.txt").string(), plans, error)) << error;
    ASSERT_GT(plans.size(), 20u);
    game::Grid fast, ref;
    for (const auto& p : plans) {
        EXPECT_EQ(p.world, "4");
        EXPECT_EQ(p.level, 32);
        ASSERT_EQ(p.live.rows, 26);
        ASSERT_EQ(p.live.cols, 26);
        game::referenceFlood(p.live, p.startX, p.startY, p.targetX, p.targetY, ref);
        game::planWeights(p.live, p.startX, p.startY, p.targetX, p.targetY, fast);
        EXPECT_EQ(fast, ref);
    }
}

TEST(PlanDumpScenario, AFileThatCannotBeWrittenIsALoggedErrorAndTheRunGoesOn) {
    GameRun run;
    const auto r = run("--seed 2 --world 1 --level 1 --until 2 --dump end.jsonl --dump-plans no/such/folder/p.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(slurp(run.dir / "end.jsonl").find("--dump-plans: cannot write no/such/folder/p.txt"), std::string::npos);
}
