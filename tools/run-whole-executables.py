#!/usr/bin/env python3
"""Runs each GoogleTest executable of a build tree whole, in one process, shuffled and repeated.

ctest starts every test in a process of its own (gtest_discover_tests registers one entry per test), so a
test that passes only alone, or only after some other test, or that leaves state its next run trips over,
passes there. This run finds such tests: each executable runs all its tests with --gtest_shuffle and
--gtest_repeat, with the environment and working folder ctest gives its tests. Death tests and the tests
that start the program again for one test (tests/support/FreshProcess.h) start their own child processes
from inside the whole run, as they do under ctest.

Usage: tools/run-whole-executables.py [--build build] [--seed N [--seed M ...]] [--repeat 2] [--jobs N]
                                      [--filter REGEX]
Each further --seed runs every executable once more, whole, shuffled in that seed's order and not repeated
(a second order for about half the first seed's time). Exit status 0 when every executable passed;
otherwise each failed one is listed with its seed, the failed tests, the end of its output and the command
that runs it again, and the status is 1.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def test_costs(build):
    """{test name: seconds} from ctest's record of its last runs (empty when ctest has not run here)."""
    costs = {}
    try:
        with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt"), errors="replace") as record:
            for line in record:
                if line.startswith("---"):
                    break
                parts = line.rstrip("\n").rsplit(" ", 2)
                if len(parts) == 3:
                    try:
                        costs[parts[0]] = float(parts[2])
                    except ValueError:
                        pass
    except OSError:
        pass
    return costs


def discovered_executables(build):
    """{executable: (environment, working folder, summed timeout, test count)} of the discovered tests."""
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True, capture_output=True,
                             text=True).stdout
    groups = {}
    for test in json.loads(listing).get("tests", []):
        command = test.get("command") or []
        if len(command) < 2:
            continue
        executable = command[0]
        filters = [argument for argument in command[1:] if argument.startswith("--gtest_filter=")]
        # One entry per test, named "<executable>.<Suite.Name>" (a parameterised test's name goes on with
        # "  # GetParam() = ..."): what gtest_discover_tests registers. The entries a CMakeLists adds by
        # hand (a filter under another environment) run under ctest only.
        # A parameterised suite with its own name generator is registered under the generated names
        # ("…/OpenGLES2") and filtered by the index ("…/0"): the two agree but for that last part.
        name = test["name"].split("  # GetParam()", 1)[0]
        expected = os.path.basename(executable) + "." + filters[0].split("=", 1)[1] if len(filters) == 1 else None
        if expected is None or (name != expected and
                                re.sub(r"/[^/.]*$", "", name) != re.sub(r"/[^/.]*$", "", expected)):
            continue
        properties = {entry["name"]: entry["value"] for entry in test.get("properties", [])}
        if properties.get("DISABLED"):
            continue
        environment = tuple(properties.get("ENVIRONMENT", []))
        folder = properties.get("WORKING_DIRECTORY", build)
        timeout = float(properties.get("TIMEOUT", 120))
        known = groups.get(executable)
        if known is None:
            groups[executable] = [environment, folder, timeout, 1]
        else:
            known[2] += timeout
            known[3] += 1
    return groups


def run_one(executable, environment, folder, timeout, seed, repeat, logs, skipped, shard=None, tag=""):
    """Runs one executable whole, or one shard (index, count) of its tests: GoogleTest's own sharding, so
    each shard's tests are shuffled and repeated in one process as a whole run's are. `tag` names a run
    under a further seed in its name and log."""
    name = os.path.basename(executable) + tag
    if shard is not None:
        name += " (shard %d of %d)" % (shard[0] + 1, shard[1])
        environment = environment + ("GTEST_TOTAL_SHARDS=%d" % shard[1], "GTEST_SHARD_INDEX=%d" % shard[0])
    arguments = [executable, "--gtest_shuffle", "--gtest_repeat=%d" % repeat, "--gtest_random_seed=%d" % seed,
                 "--gtest_color=no"]
    if skipped:
        arguments.append("--gtest_filter=-" + ":".join(skipped))
    settings = dict(os.environ)
    settings.pop("GTEST_TOTAL_SHARDS", None)
    settings.pop("GTEST_SHARD_INDEX", None)
    for entry in environment:
        key, _, value = entry.partition("=")
        settings[key] = value
    log_name = os.path.basename(executable) + tag.replace(" ", "") + \
        ("" if shard is None else ".shard%dof%d" % (shard[0] + 1, shard[1]))
    log_path = os.path.join(logs, log_name + ".log")
    started = time.monotonic()
    with open(log_path, "w") as log:
        try:
            status = subprocess.run(arguments, cwd=folder, env=settings, stdout=log, stderr=subprocess.STDOUT,
                                    timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            status = "timed out after %d s" % timeout
    return name, arguments, environment, folder, status, time.monotonic() - started, log_path


def shard_counts(chosen, estimate, tests, jobs):
    """{executable: shards}. An executable that would take more than its share of the run (the estimates'
    sum over the jobs) is split into that many shards, at most one a job and one per 20 tests: run whole, the
    game's script tests alone outlasted every other executable together on two cores."""
    total = sum(estimate.values())
    counts = {}
    for executable in chosen:
        share = total / max(1, jobs)
        wanted = 1 if share <= 0 else int(-(-estimate[executable] // share))
        counts[executable] = max(1, min(wanted, jobs, tests[executable] // 20))
    return counts


def report_failure(name, arguments, environment, folder, status, log_path):
    with open(log_path, errors="replace") as log:
        lines = log.read().splitlines()
    failed = sorted({line.split()[3] for line in lines if re.match(r"^\[  FAILED  \] \S+\.\S+", line)})
    if isinstance(status, int) and status < 0:
        status = "killed by signal %d" % -status
    elif isinstance(status, int):
        status = "exit status %d" % status
    print("WHOLE RUN FAILED: %s (%s)" % (name, status))
    if failed:
        print("  failed tests: " + ", ".join(failed))
    print("  run again: cd %s && %s%s" % (folder, " ".join(environment) + " " if environment else "",
                                          " ".join(arguments)))
    print("  full output: " + log_path)
    print("  last lines:")
    for line in lines[-40:]:
        print("    " + line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder (default build)")
    parser.add_argument("--seed", type=int, action="append", default=[],
                        help="GoogleTest's shuffle seed; 0 (the default) picks one from the date; given again, "
                             "each further seed runs every executable once more, not repeated")
    parser.add_argument("--repeat", type=int, default=2, help="runs of every test in the process (default 2)")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2,
                        help="executables run at once (default: the cores this process may run on)")
    parser.add_argument("--filter", default="", help="only executables whose name matches this expression")
    parser.add_argument("--skip", action="append", default=[],
                        help="a test (Suite.Name) left out of the whole runs; may be given again")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    date_seed = int(time.strftime("%j")) * 100 + int(time.strftime("%H"))
    seeds = [seed or date_seed for seed in (options.seed or [0])]
    seed = seeds[0]
    groups = discovered_executables(build)
    chosen = sorted(executable for executable in groups if re.search(options.filter, os.path.basename(executable)))
    # The longest runs start first (their tests' times in ctest's last run, else their test counts), so that
    # the run does not end with one long executable on one core while the others idle.
    costs = test_costs(build)
    estimate = {executable: sum(cost for name, cost in costs.items()
                                if name.startswith(os.path.basename(executable) + "."))
                for executable in chosen}
    chosen.sort(key=lambda executable: (-estimate[executable], -groups[executable][3]))
    if not chosen:
        print("no test executable matches %r in %s" % (options.filter, build))
        return 1
    logs = os.path.join(build, "whole-runs")
    os.makedirs(logs, exist_ok=True)
    tests = sum(groups[executable][3] for executable in chosen)
    print("Whole runs: %d executables, %d tests, shuffled (seed %d) and repeated %d times%s" %
          (len(chosen), tests, seed, options.repeat,
           "".join(", then once shuffled with seed %d" % further for further in seeds[1:])))
    sys.stdout.flush()

    started = time.monotonic()
    failures = []
    shards = shard_counts(chosen, estimate, {executable: groups[executable][3] for executable in chosen},
                          options.jobs)
    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        runs = [pool.submit(run_one, executable, groups[executable][0], groups[executable][1],
                            # Each test's own limit, once per repeat: the run is never cut short by a test
                            # ctest would have let finish.
                            groups[executable][2] * options.repeat, seed, options.repeat, logs, options.skip,
                            None if shards[executable] == 1 else (index, shards[executable]))
                for executable in chosen for index in range(shards[executable])]
        # The further seeds' runs queue behind the first's, in the same longest-first order.
        runs += [pool.submit(run_one, executable, groups[executable][0], groups[executable][1],
                             groups[executable][2], further, 1, logs, options.skip,
                             None if shards[executable] == 1 else (index, shards[executable]),
                             " (seed %d)" % further)
                 for further in seeds[1:] for executable in chosen for index in range(shards[executable])]
        for run in runs:
            name, arguments, environment, folder, status, seconds, log_path = run.result()
            print("  %-54s %s  %6.1f s" % (name, "passed" if status == 0 else "FAILED", seconds))
            sys.stdout.flush()
            if status != 0:
                failures.append((name, arguments, environment, folder, status, log_path))
    print("Whole runs took %.0f s" % (time.monotonic() - started))
    for failure in failures:
        report_failure(*failure)
    if failures:
        print("%d of %d runs failed when run whole (seeds %s)" % (len(failures), len(runs),
                                                                 ", ".join(str(each) for each in seeds)))
        return 1
    print("Every executable passed whole, shuffled and repeated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
