"""Writing the script: the sections, in the order the pass needs, and the file.
"""

from __future__ import annotations




