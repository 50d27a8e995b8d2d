#!/usr/bin/env bash
# The sweep through a real Slurm: a one-node cluster on this machine (munged, slurmctld,
# slurmd with their own configuration, ports and state in a temporary folder, loopback
# only), started here and stopped on the way out whatever happens. A small plan goes in as
# one job array; its collected runs.csv must match a local --jobs run of the same plan.
# Exit 77 (skipped) with the reason when the cluster cannot be had.
#   slurm_sweep_test.sh FOLKVALE_PROGRAM PLAN [DESIGN_PLAN]
# DESIGN_PLAN, a plan with a design, runs as an array too and its --collect --analyse must
# give the sensitivity indices of a local --jobs run.
set -uo pipefail
program=$1
plan=$2
design=${3:-}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; for f in "$work"/*.log; do echo "== $f"; tail -n 20 "$f"; done; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "the one-node cluster runs its daemons as root"
for tool in munged slurmctld slurmd sbatch squeue sinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (apt-get install slurm-wlm munge)"
done

work=$(mktemp -d /tmp/folkvale-slurm.XXXXXX)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap stop EXIT

free_port() { # a port nobody listens on
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  return 1
}

# munge: its own key, socket and files.
head -c 1024 /dev/urandom >"$work/munge.key"
chmod 0400 "$work/munge.key"
munged --foreground --key-file "$work/munge.key" --socket "$work/munge.socket" \
  --pid-file "$work/munged.pid" --seed-file "$work/munge.seed" --log-file "$work/munged.log" \
  --force >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/munge.socket" ] && break; sleep 0.1; done
[ -S "$work/munge.socket" ] || skip "munged did not start: $(tail -n 3 "$work/munged.log" 2>/dev/null)"

ctl_port=$(free_port) || skip "no free port for slurmctld"
d_port=$(free_port) || skip "no free port for slurmd"
cpus=2
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<CONF
ClusterName=folkvaletest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctl_port
SlurmdPort=$d_port
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.socket
SlurmUser=root
SlurmdUser=root
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
SwitchType=switch/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
ReturnToService=2
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf

slurmctld -D -i -c -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" >"$work/slurmd.out" 2>&1 &
pids+=($!)
up=no
for _ in $(seq 150); do
  if sinfo -h -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then up=yes; break; fi
  sleep 0.2
done
[ "$up" = yes ] || skip "the one-node cluster did not come up: $(tail -n 3 "$work/slurmctld.log" "$work/slurmd.log" 2>/dev/null)"

# The array, collected.
out=$work/cluster
submitted=$("$program" sweep "$plan" --slurm --out "$out") || fail "sweep --slurm: $submitted"
echo "$submitted"
job=$(echo "$submitted" | sed -n 's/^submitted job \([0-9]*\).*/\1/p')
[ -n "$job" ] || fail "no job id in: $submitted"
[ -f "$out/sweep.sbatch" ] || fail "no sweep.sbatch"
done_yet=no
for _ in $(seq 600); do
  if [ -z "$(squeue -h -j "$job" 2>/dev/null)" ]; then done_yet=yes; break; fi
  sleep 0.5
done
[ "$done_yet" = yes ] || fail "the array did not finish within 300 s: $(squeue -j "$job")"
"$program" sweep "$plan" --collect --out "$out" || fail "collect reports missing or failed tasks"

# The same plan here, and the same figures.
"$program" sweep "$plan" --jobs 2 --out "$work/local" >/dev/null || fail "local sweep failed"
cmp "$out/runs.csv" "$work/local/runs.csv" || {
  diff "$out/runs.csv" "$work/local/runs.csv" | head -n 10
  fail "runs.csv of the cluster and of the local run differ"
}
[ -s "$out/sweep.png" ] && [ -s "$out/timelines.csv" ] || fail "no charts or timelines from collect"
cmp "$out/timelines.csv" "$work/local/timelines.csv" || fail "timelines.csv differ"

# A task gone missing is listed and submitted again.
rm -rf "$out/runs/p000-seed2"
listing=$("$program" sweep "$plan" --collect --out "$out")
[ $? -eq 1 ] || fail "collect with a missing task did not exit 1"
echo "$listing" | grep -q "task 1 (p000-seed2): missing" || fail "missing task not listed: $listing"
again=$("$program" sweep "$plan" --collect --resubmit --out "$out")
job2=$(echo "$again" | sed -n 's/^submitted job \([0-9]*\).*/\1/p')
[ -n "$job2" ] || fail "no job id from --resubmit: $again"
for _ in $(seq 600); do [ -z "$(squeue -h -j "$job2" 2>/dev/null)" ] && break; sleep 0.5; done
"$program" sweep "$plan" --collect --out "$out" >/dev/null || fail "the resubmitted task did not complete"
cmp "$out/runs.csv" "$work/local/runs.csv" || fail "runs.csv differs after the resubmitted task"

# Names from outside reach Slurm and the shell quoted: a folder with a space, a %, quotes,
# a command substitution and a #; the sweep's own --set reaches every task.
hostile="$work/we ird %x \"q\" 'a' \$(touch $work/pwned) #c"
submitted=$("$program" sweep "$plan" --slurm --out "$hostile" --set Folkvale/Log.indicesPeriod=7) ||
  fail "sweep --slurm into a hostile folder: $submitted"
job3=$(echo "$submitted" | sed -n 's/^submitted job \([0-9]*\).*/\1/p')
[ -n "$job3" ] || fail "no job id in: $submitted"
for _ in $(seq 600); do [ -z "$(squeue -h -j "$job3" 2>/dev/null)" ] && break; sleep 0.5; done
[ ! -e "$work/pwned" ] || fail "a command in --out ran"
logs=$(find "$hostile/logs" -name "slurm-${job3}_*.out" | wc -l)
[ "$logs" -eq 6 ] || fail "the tasks' logs are not in the sweep's folder ($logs of 6): $(find "$work" -name 'slurm-*')"
"$program" sweep "$plan" --collect --out "$hostile" --set Folkvale/Log.indicesPeriod=7 >/dev/null ||
  fail "the tasks did not run with the sweep's --set"
grep -q '"Folkvale/Log.indicesPeriod"' "$hostile/runs/p000-seed1/params.json" ||
  fail "params.json of a task has no --set"
"$program" sweep "$plan" --collect --out "$hostile" >/dev/null &&
  fail "runs with the sweep's --set were collected as runs without it"
# A line break would start a script line of its own: refused before anything is submitted.
"$program" sweep "$plan" --slurm --out "$work/a
#SBATCH --output=/tmp/folkvale-injected" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a line break in --out was not refused"
echo "cluster sweep: runs.csv matches the local run; hostile names stay names"

[ -n "$design" ] || exit 0
# The design: an array, then collected and analysed, as the same design run here.
submitted=$("$program" sweep "$design" --slurm --out "$work/design") || fail "design --slurm: $submitted"
job3=$(echo "$submitted" | sed -n 's/^submitted job \([0-9]*\).*/\1/p')
[ -n "$job3" ] || fail "no job id for the design: $submitted"
for _ in $(seq 600); do [ -z "$(squeue -h -j "$job3" 2>/dev/null)" ] && break; sleep 0.5; done
"$program" sweep "$design" --collect --analyse --out "$work/design" >/dev/null ||
  fail "collect --analyse of the design failed"
"$program" sweep "$design" --jobs 2 --analyse --out "$work/design-local" >/dev/null ||
  fail "local design sweep failed"
[ -s "$work/design/sensitivity.png" ] && [ -s "$work/design/sensitivity.svg" ] || fail "no sensitivity chart"
cmp "$work/design/sensitivity.csv" "$work/design-local/sensitivity.csv" || {
  diff "$work/design/sensitivity.csv" "$work/design-local/sensitivity.csv" | head -n 10
  fail "sensitivity.csv of the cluster and of the local run differ"
}
echo "cluster design: sensitivity.csv matches the local run"
