"""folkvale.settings lists what --set accepts."""

import pytest
from conftest import folkvale


@pytest.fixture(scope="module")
def listing():
    return folkvale.settings("Town")


def test_the_listing_names_scene_and_template_settings_with_their_values(listing):
    rows = listing.set_index("path")
    assert rows.loc["Folkvale/PopulationManager.quantity", "value"] == 60
    assert "templates/CitizenMan/Metabolism.metabolicRate_Day" in rows.index
    # Left to the component's default in the files.
    assert not rows.loc[folkvale.EVOLUTION, "in_files"]
    assert rows.loc[folkvale.EVOLUTION, "value"] is False
    assert listing.path.is_unique
    assert set(listing.columns) >= {"type", "lowest", "highest", "meaning"}


def test_every_setting_listed_in_the_files_is_accepted_at_that_value(listing):
    # The town's population file decides its anchors: a run refuses them, naming the file.
    decided = {"Folkvale/PopulationManager.anchors"}
    given = {p: v for p, v, f in zip(listing.path, listing.value, listing.in_files)
             if f and p not in decided}
    assert len(given) > 20
    with folkvale.Simulation(citizens=2, settings=given) as sim:
        sim.step(1)
        assert sim.frame == 1


def test_an_unknown_scene_is_refused():
    with pytest.raises(ValueError, match="Tonw"):
        folkvale.settings("Tonw")
