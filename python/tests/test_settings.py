"""folkvale.settings lists what --set accepts."""

import pytest
from conftest import folkvale


@pytest.fixture(scope="module")
def offered():
    return folkvale.settings("Town")


def test_the_listing_names_scene_and_template_settings_with_their_values(offered):
    values = dict(zip(offered.path, offered.value))
    assert values["Folkvale/PopulationManager.quantity"] == 60
    assert "templates/CitizenMan/Metabolism.metabolicRate_Day" in values
    # Left to the component's default in the files.
    assert values[folkvale.EVOLUTION] is None
    assert offered.path.is_unique


def test_every_setting_listed_with_a_value_is_accepted_at_that_value(offered):
    given = {p: v for p, v in zip(offered.path, offered.value) if v is not None}
    assert len(given) > 20
    with folkvale.Simulation(citizens=2, settings=given) as sim:
        sim.step(1)
        assert sim.frame == 1


def test_an_unknown_scene_is_refused():
    with pytest.raises(ValueError, match="Tonw"):
        folkvale.settings("Tonw")
