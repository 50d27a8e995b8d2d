"""The example notebooks run from start to end; a cell that fails fails the test."""

import base64
import os
import pathlib

import pytest
from conftest import folkvale  # noqa: F401  (skips without the module)

nbformat = pytest.importorskip("nbformat", reason="needs python3-nbformat")
nbclient = pytest.importorskip("nbclient", reason="needs python3-nbclient")
pytest.importorskip("ipykernel", reason="needs python3-ipykernel")
pytest.importorskip("matplotlib", reason="needs python3-matplotlib")

EXAMPLES = pathlib.Path(os.environ.get("FOLKVALE_SOURCE", pathlib.Path(__file__).parents[2])) / "examples"
# Where the README's pictures are drawn from the notebooks' figures, when asked.
PICTURES = os.environ.get("FOLKVALE_NOTEBOOK_PICTURES")


@pytest.mark.parametrize("name", ["town", "sweep"])
def test_the_notebook_runs(name, tmp_path, monkeypatch):
    # The kernel draws inline, as in a person's notebook.
    monkeypatch.delenv("MPLBACKEND", raising=False)
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    book = nbformat.read(EXAMPLES / f"{name}.ipynb", as_version=4)
    client = nbclient.NotebookClient(book, timeout=600, kernel_name="python3",
                                     resources={"metadata": {"path": str(tmp_path)}})
    client.execute()
    figures = [base64.b64decode(output["data"]["image/png"])
               for cell in book.cells if cell.cell_type == "code"
               for output in cell.get("outputs", []) if "image/png" in output.get("data", {})]
    assert figures, "the notebook drew nothing"
    if PICTURES:
        for k, png in enumerate(figures, 1):
            pathlib.Path(PICTURES, f"notebook-{name}-{k}.png").write_bytes(png)
