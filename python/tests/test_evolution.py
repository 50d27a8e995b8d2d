"""The evolution switch: off, the town as it always was; on, genomes recombine."""

from conftest import folkvale


def test_with_evolution_genomes_change_and_diversity_moves_within_an_hour():
    with folkvale.Simulation(seed=1, threads=2, sample_every=30,
                             settings={folkvale.EVOLUTION: True}) as sim:
        sim.run(minutes=2)
        first = set(sim.agents().genome)
        shannon = sim.timeline().shannon.iloc[-1]

        def evolved(s):
            now = s.timeline().shannon.iloc[-1]
            return len(set(s.agents().genome) - first) >= 10 and abs(now - shannon) > 0.05

        # Stops as soon as both show, at most an hour of game time in.
        assert sim.run(minutes=58, until=evolved, every=60) is True
        assert sim.summary()["totals"]["matings"] > 0


def test_without_evolution_rebirth_keeps_every_genome_and_off_is_the_default(tmp_path):
    def town(setting, folder):
        with folkvale.Simulation(seed=1, threads=2, settings=setting) as sim:
            sim.run(minutes=0.1)
            first = set(sim.agents().genome)
            sim.run(minutes=2.9)
            assert sim.summary()["totals"]["rebirths"] > 0
            assert set(sim.agents().genome) == first
            sim.write_report(folder)

    town({}, tmp_path / "default")
    town({folkvale.EVOLUTION: False}, tmp_path / "off")
    for name in ["debug.log", "events.csv", "timeline.csv", "map.svg"]:
        assert (tmp_path / "default" / name).read_bytes() == (tmp_path / "off" / name).read_bytes()
