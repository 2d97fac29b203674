"""Sample stages whose scenes are built by a module of their own; scripts/pack_stage.py loads each."""
